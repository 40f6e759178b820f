# The browser build's settings, read before any target: emscripten's compiler, with the libraries that
# scripts/build-web-deps.sh built from Debian's sources into PATROL_WEB_DEPS.
set(PATROL_WEB_DEPS "" CACHE PATH "Prefix holding the libraries built for the browser")
if(NOT EXISTS "${PATROL_WEB_DEPS}/stamps")
  message(FATAL_ERROR "PATROL_WEB_DEPS (${PATROL_WEB_DEPS}) holds no browser libraries: run scripts/build-web-deps.sh")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${PATROL_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${PATROL_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${PATROL_WEB_DEPS}")

# Its C++ library has the coroutine types only under std::experimental: compat/ maps them into std.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-fexceptions $<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts> -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# Every test of this build carries the label "web".
set_property(DIRECTORY PROPERTY LABELS web)

# Tests that cannot run in the browser runtime, each with its reason: left out of the discovered GoogleTest cases
# and listed as skipped tests by apps/web/CMakeLists.txt. A new test that forks, limits file sizes, holds file
# locks or captures stdout belongs here.
set(stdout_capture "captures stdout by redirecting descriptor 1, which the file layer under node does not support")
set(fork_and_kill "forks and kills a child game: the runtime has no processes")
set(file_size_limit "fills the disk through a file-size limit (setrlimit), which the runtime lacks")
set(user_database "looks the user up in the password database, which the runtime does not have")
set(file_locks "needs a lock on a file held against a second game, and the runtime has no file locks")
set(PATROL_WEB_SKIPPED_TESTS
  "Demo.DrivesTheMissionRoadByPhysics|${stdout_capture}"
  "AutopilotTest.AStretchThatNeverArrivesGivesUpWithALineAndLetsGo|${stdout_capture}"
  "ScenarioRunner.FailedChecksArePrintedWithWhatWasFound|${stdout_capture}"
  "ScenarioRunner.SelectorsAndReferencesReachObjectsAndStatics|${stdout_capture}"
  "KeyValueStoreTest.ConfirmedWritesSurviveKill|${fork_and_kill}"
  "KeyValueStoreTest.LockOfAnotherProcessHoldsUntilItDies|${fork_and_kill}"
  "KeyValueStoreTest.SecondGameOnTheSameSaveReadsItButNeverWrites|${file_locks}"
  "KeyValueStoreTest.OtherPathsToTheSameSaveAreTheSameSave|${file_locks}"
  "KeyValueStoreTest.FileSizeLimitOpensTheSaveReadOnlyWithoutEndingTheGame|${file_size_limit}"
  "KeyValueStoreTest.UnwritableSaveIsPlayedWithItsValues|${file_size_limit}"
  "SdkTest.ConsentThatCannotBeWrittenKeepsTheOldFile|${file_size_limit}"
  "KeyValueStoreDefaultPathTest.FollowsDataHomeThenHome|${user_database}"
  "CrashSafeSave.GameKilledAtRandomMomentsKeepsEverySavedValue|${fork_and_kill}"
  "CrashSafeSave.BatchKilledMidwayIsOnDiskWholeOrNotAtAll|${fork_and_kill}"
  "CrashSafeSave.FullDiskWarnsKeepsPlayingAndKeepsTheOldSave|${file_size_limit}"
  "CrashSafeSave.BatchThatCannotBeWrittenLeavesAllItsKeysAsSaved|${file_size_limit}"
  "Failures/KeyValueStoreWriteFailureTest.GameGoesOnAndOldSaveStays/DiskFull|${file_size_limit}")
set(skipped_names "")
foreach(entry ${PATROL_WEB_SKIPPED_TESTS})
  string(REGEX REPLACE "\\|.*" "" name "${entry}")
  list(APPEND skipped_names "${name}")
endforeach()
list(JOIN skipped_names ":" skipped_filter)
set(PATROL_TEST_DISCOVERY_OPTIONS TEST_FILTER "-${skipped_filter}")
