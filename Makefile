# The three commands of the project: `make play` runs the game, `make test` runs every test, `make web` serves the
# game to a browser.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: play test deps build bench clean sanitize-test fuzz fuzz-build fuzz-smoke fuzz-run soak web web-bench web-build web-deps web-test

# With a display the game opens in a window; without one the headless demo plays instead.
play: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): playing the headless demo instead."; \
	  $(BUILD)/patrol-sim demo; \
	elif [ ! -x $(BUILD)/apps/desktop/patrol ]; then \
	  echo "The desktop client was not built (SDL2, Dear ImGui or OpenGL missing): playing the headless demo instead."; \
	  $(BUILD)/patrol-sim demo; \
	else \
	  $(BUILD)/apps/desktop/patrol; \
	fi

# Every test in the release build, a few seconds of each fuzz target, every test again under AddressSanitizer
# and UndefinedBehaviorSanitizer (any report fails the run), then the browser build's tests.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-smoke
	$(MAKE) --no-print-directory sanitize-test
	$(MAKE) --no-print-directory web-test

ASAN_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

sanitize-test: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPATROL_SANITIZE=ON -DPATROL_DESKTOP=OFF
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# libFuzzer targets, built with clang and both sanitizers; new inputs go to $(FUZZ_BUILD)/corpus, the seeds in
# fuzz/corpus stay as they are. `make fuzz` runs each for FUZZ_LONG seconds.
FUZZ_BUILD   ?= build-fuzz
FUZZ_TARGETS  = scenario store datetime
FUZZ_SMOKE   ?= 5
FUZZ_LONG    ?= 600
FUZZ_SEEDS_scenario = fuzz/corpus/scenario tests/scenarios
FUZZ_SEEDS_store    = fuzz/corpus/store
FUZZ_SEEDS_datetime = fuzz/corpus/datetime

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
	  -DPATROL_SANITIZE=ON -DPATROL_FUZZ=ON -DPATROL_DESKTOP=OFF -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz-,$(FUZZ_TARGETS))

fuzz-smoke: fuzz-build
	@$(MAKE) --no-print-directory fuzz-run FUZZ_SECONDS=$(FUZZ_SMOKE)

fuzz: fuzz-build
	@$(MAKE) --no-print-directory fuzz-run FUZZ_SECONDS=$(FUZZ_LONG)

fuzz-run:
	@set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/artifacts; \
	  seeds="$(FUZZ_SEEDS_scenario)"; [ $$t = store ] && seeds="$(FUZZ_SEEDS_store)"; \
	  [ $$t = datetime ] && seeds="$(FUZZ_SEEDS_datetime)"; \
	  echo "fuzz-$$t: $(FUZZ_SECONDS) s"; \
	  $(SANITIZER_ENV) ./$(FUZZ_BUILD)/fuzz/fuzz-$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- $(FUZZ_BUILD)/corpus/$$t $$seeds 2>$(FUZZ_BUILD)/fuzz-$$t.log \
	    || { tail -n 60 $(FUZZ_BUILD)/fuzz-$$t.log; echo "fuzz-$$t found a fault; the input is in $(FUZZ_BUILD)/artifacts"; exit 1; }; \
	  grep -E "^stat::number_of_executed_units|^Done" $(FUZZ_BUILD)/fuzz-$$t.log | tr '\n' ' '; echo; \
	done

# The monkey on every core for SOAK_MINUTES, seed after seed; prints frames, seeds and any broken invariant.
SOAK_MINUTES ?= 30
soak: build
	bash scripts/soak.sh $(BUILD) $(SOAK_MINUTES) $(JOBS)

# The benchmark suite and timed runs of the demo, summed up in one table (the suite's full report stays in
# $(BUILD)/bench/patrol-bench.txt).
bench: build
	bash scripts/bench-table.sh $(BUILD)

deps:
	@bash scripts/install-deps.sh

# The game in the browser: emscripten from Debian, the libraries built once from Debian's sources into WEB_DEPS
# (kept between clones), the page with its .js and .wasm in $(WEB_BUILD).
WEB_BUILD ?= build-web
WEB_DEPS  ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/patrol/web-deps
WEB_ENV    = NODE_PATH=/usr/share/nodejs

web-deps: deps
	@bash scripts/install-web-deps.sh
	@bash scripts/build-web-deps.sh $(WEB_DEPS) $(JOBS)

web-build: web-deps
	$(WEB_ENV) cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DPATROL_WEB_DEPS=$(WEB_DEPS) -DPATROL_DESKTOP=ON \
	  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node);--no-experimental-fetch"
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The game served to a browser on this machine, until Ctrl-C.
WEB_PORT ?= 8080
web: web-build
	node apps/web/serve.js $(WEB_BUILD) $(WEB_PORT)

# Speed in the browser: first frame, frames a second in the gameplay scene at 915x412, download gzipped.
web-bench: web-build
	node apps/web/browser-test/bench.js $(WEB_BUILD) apps/web/serve.js

# The browser build's tests: the headless suite under node and the game in a headless browser.
web-test: web-build
	ctest --test-dir $(WEB_BUILD) --output-on-failure -j $(JOBS) -L web

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
