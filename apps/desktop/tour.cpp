/*
 * Plays a fixed script through the whole game and saves a picture at each of its stops, then
 * writes a web page showing them in order. PlayTour registers the stop command with the scenario
 * runner, validates the script and runs it. Each stop reaches the current tour through a global
 * pointer, calls the caller's Shoot function and notes the file name. The result doubles as a
 * test: it is 0 only when the script was valid, its checks held and the pictures were written.
 */
#include "apps/desktop/tour.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "apps/sim/runner.h"
#include "apps/sim/scenario.h"

namespace patrol::desktop {
namespace {

// The road through the game, in the scenario language; `stop NAME` takes a picture.
const char* const kScript =
    R"(# The photo tour: from a fresh install through the menus, on foot into a vehicle, the six views and the five
# missions. Full-screen ads stay up until closed where the tour shows them, and close by themselves elsewhere.
ads auto off
clock "2026-03-10 09:30:00"
start
wait 1
expect showing app-open yes
stop ad-app-open
ads close
wait 0.5
stop consent
ads accept
wait 1
stop splash
ads auto on
wait 4.5
expect scene Mainmenu
stop profile-name
type ProfileScript.profileNameInputField "Officer Lee"
click ProfileScript.femaleButton
click ProfileScript.profileButtons[4]
stop profile-avatar
click ProfileScript.profileSaveButton
frames 1
click ProfileScript.countryFlagButtons[6]
stop profile-flag
click ProfileScript.countrySaveButton
frames 2
stop calendar
click DailyRewardPolice.rewardButtons[0]
click DailyRewardPolice.claimButtons[0]
frames 2
expect store int Score 100
stop calendar-claimed
click name:DailyBackButton
frames 2
stop ad-pause
wait 3.5
stop menu-banners
click name:SpinWheelButton
frames 2
expect inactive name:MainMenuCanvas
stop wheel
click SpinningWheel.spinButton
wait 1
stop wheel-turning
wait 9
stop wheel-stopped
click SpinningWheel.Back_Button
wait 6.1
expect inactive name:SpinCanvas
click name:PlayButton
frames 2
stop mode
click name:CareerModeButton
frames 2
stop level-selection
click MainMenu.LevelButton[0]
wait 1
stop loading
wait 4.5
expect scene Gameplay
physics on
wait 3
stop opening
wait 11
stop on-foot
input move 0 1
wait 1.5
input move 0 0
stop walking
enter GameManager.ThirdPerson_Controller PlayerTrigger(playerIndex=0)
frames 2
stop get-in-spot
ads auto off
call GameManager.OnCarEnter
wait 0.3
expect showing interstitial yes
stop ad-interstitial
ads close
ads auto on
wait 2
stop seated
call GameManager.StartEngine
input throttle 1
wait 3
stop view-chase
# Stopped on the boulevard for the other views, short of the shops across it.
input throttle 0
input brake 1
view 1
frames 2
stop view-first-person
view 2
frames 2
stop view-wheel
view 3
wait 1
stop view-fixed
view 4
wait 1
stop view-cinematic
view 5
frames 2
stop view-top
view 0
input brake 0
input throttle 0.3
pose GameManager.Playerr[0] 3.5 0.8 -80 0 0 0
pose name:TrafficCar1 3.5 0.8 -66 0 0 0
wait 1
stop traffic
input throttle 0
click GameManager.Spwn_btn
frames 2
stop phone
call GameManager.MobileBtnBackAD
wait 1.5
call GameManager.pause
wait 5.2
expect active GameManager.pausepanel
stop pause
click GameManager.pausepanel/1
wait 1

# Mission 1: to the finish. Each drive ends where it would in play: the car at its finish, or behind the car it rams.
# Each outro starts 3 seconds after the drive ends; its stop is taken 4 seconds in, once it has faded in and its
# light has risen.
enter GameManager.Playerr[0] tag:MCP_1
frames 2
stop mission1-offer
click MissionPanelManager.missionPanels[0]/2
wait 1
stop mission-loading
wait 4.1
expect active GameManager.timelines[0]
wait 2
stop mission1-intro
call GameManager.skip
input throttle 1
wait 1.5
stop mission1-drive
input throttle 0
pose GameManager.Playerr[0] 3.5 0.8 165 0 0 0
enter GameManager.Playerr[0] MissionPanelManager.missions[0]/2
wait 7
stop mission1-outro
wait 20.6
expect active GameManager.completepanel
wait 1.5
stop completion
ads auto off
click GameManager.doubleRewardBtn
expect showing rewarded yes
stop ad-rewarded
ads earn
ads close
ads fill off rewarded
ads auto on
frames 2
click name:Continue
wait 5.1

# Mission 2, at night: ram one of the getaway cars.
enter GameManager.Playerr[0] tag:MCP_2
frames 2
click MissionPanelManager.missionPanels[1]/2
wait 7.1
stop mission2-intro
call GameManager.skip
input throttle 1
wait 1.5
stop mission2-night-drive
input throttle 0
enter GameManager.Playerr[0] MissionPanelManager.missions[1]/2
frames 2
pose GameManager.ai_car[1] -140 0.8 3.5 0 270 0
pose GameManager.Playerr[0] -134.5 0.8 3.5 0 270 0
collide GameManager.Playerr[0] GameManager.ai_car[1] -137.5 0.8 3.5
wait 7
stop mission2-outro
wait 27
expect active GameManager.completepanel
wait 1.5
ads auto off
call GameManager.DoubleReward
expect showing rewarded-interstitial yes
stop ad-rewarded-interstitial
ads earn
ads close
ads auto on
frames 2
click name:Continue
wait 5.1

# Missions 3 to 5: to their finish points (mission 4 parks at the station, at night).
enter GameManager.Playerr[0] tag:MCP_3
frames 2
click MissionPanelManager.missionPanels[2]/2
wait 7.1
stop mission3-intro
call GameManager.skip
input throttle 1
wait 1.5
stop mission3-drive
input throttle 0
pose GameManager.Playerr[0] 3.5 0.8 -185 0 180 0
enter GameManager.Playerr[0] MissionPanelManager.missions[2]/2
wait 7
stop mission3-outro
wait 54.5
expect active GameManager.completepanel
wait 1.5
click name:Continue
wait 5.1

enter GameManager.Playerr[0] tag:MCP_4
frames 2
click MissionPanelManager.missionPanels[3]/2
wait 7.1
stop mission4-intro
call GameManager.skip
input throttle 1
wait 1.5
stop mission4-night-drive
input throttle 0
pose GameManager.Playerr[0] 160 0.8 -20 0 180 0
enter GameManager.Playerr[0] MissionPanelManager.missions[3]/2
wait 7
stop mission4-outro
wait 52.5
expect active GameManager.completepanel
wait 1.5
click name:Continue
wait 5.1

enter GameManager.Playerr[0] tag:MCP_5
frames 2
click MissionPanelManager.missionPanels[4]/2
wait 7.1
stop mission5-intro
call GameManager.skip
input throttle 1
wait 1.5
stop mission5-drive
input throttle 0
pose GameManager.Playerr[0] -196.5 0.8 175 0 0 0
enter GameManager.Playerr[0] MissionPanelManager.missions[4]/2
wait 7
stop mission5-outro
wait 48.5
expect active GameManager.completepanel
wait 1.5
stop mission5-complete
)";

// Stop 1, ad-app-open, becomes 01-ad-app-open.png; the padding makes a folder sorted by name
// follow the tour up to 99 stops. A stop added in the middle renumbers the files after it. Sixteen
// characters hold any int.
std::string FileName(int index, const std::string& name) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", index);
  return std::string(number) + "-" + name + ".png";
}

// Links are bare file names, so the folder can be moved as a whole. Names go into the page and the
// path as they stand, so stop names should keep to letters, digits and hyphens.
void WriteIndex(const std::filesystem::path& dir, const std::vector<std::string>& files) {
  std::ofstream html(dir / "index.html");
  html << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Patrol photo tour</title>\n"
          "<style>body{font-family:sans-serif;background:#222;color:#eee}figure{display:inline-block;margin:8px}"
          "img{width:426px;border:1px solid #555}</style></head><body>\n<h1>Patrol photo tour</h1>\n";
  for (const std::string& f : files)
    html << "<figure><a href=\"" << f << "\"><img src=\"" << f << "\" alt=\"" << f << "\"></a><figcaption>" << f
         << "</figcaption></figure>\n";
  html << "</body></html>\n";
}

// The tour being played: the stop command writes into it.
struct Stops {
  // Borrowed from PlayTour's caller, whose function outlives the run.
  const Shoot* shoot = nullptr;
  std::filesystem::path folder;
  std::vector<std::string> files;
  // Pictures for which Shoot returned false; they count against the tour but do not stop it.
  int unwritten = 0;
};
// The runner calls Stop as a plain function with no place for extra state, so the tour is found
// here. It points at a local of PlayTour, which allows one tour at a time, and is null outside a
// run so that a stop command then does nothing.
Stops* gStops = nullptr;

void Stop(sim::Runner& r, const sim::Command&, const std::vector<std::string>& args) {
  if (!gStops) return;
  // Numbered from the files noted so far, plus one, so the name has to be made before the push
  // below.
  std::string file = FileName(static_cast<int>(gStops->files.size()) + 1, args[0]);
  if (!(*gStops->shoot)(r.engine(), (gStops->folder / file).string())) ++gStops->unwritten;
  // Noted even if the picture failed, which keeps later numbers steady and leaves a visible gap in
  // the page.
  gStops->files.push_back(file);
}

}  // namespace

int PlayTour(const std::string& dir, const Shoot& shoot) {
  Stops stops{&shoot, dir, {}, 0};
  // An existing folder is fine, and pictures of the same name are there to be replaced. A folder
  // that cannot be made throws, before the global is set.
  std::filesystem::create_directories(stops.folder);
  // The static makes this happen once per process, however many tours are played. The comma
  // discards what Register returns and stores true. It comes before Validate so that the script's
  // stop lines name a known command.
  static const bool registered = (sim::Runner::Register({"stop", "W", true, Stop}), true);
  (void)registered;
  gStops = &stops;
  // The script is one continuous session in which each line depends on the state and time left by
  // those before, so a changed wait shifts what later stops show. Missions 2 to 5 wait 7.1 seconds
  // from the offer to the intro picture, which is mission 1's 1 + 4.1 + 2 without its loading
  // stop.
  sim::Scenario scenario = sim::ParseScenario("tour", kScript);
  sim::Runner runner;
  auto errors = runner.Validate(scenario);
  for (auto& e : errors) std::fprintf(stderr, "ERROR %s:%d: %s\n", e.file.c_str(), e.line, e.message.c_str());
  // One error anywhere keeps the whole script from running, so a mistake near the end shows at
  // once and not after a long tour.
  if (errors.empty()) runner.Run(scenario);
  // Cleared on both paths before any return, because stops is about to go out of scope.
  gStops = nullptr;
  if (!errors.empty()) return 1;
  // Written even when checks failed or pictures are missing, so that the page can help to find out
  // why; only an invalid script leaves no page.
  WriteIndex(stops.folder, stops.files);
  std::printf("tour: %zu stops in %s, %d checks failed, %d pictures not written\n", stops.files.size(), dir.c_str(),
              runner.failed(), stops.unwritten);
  // Serves as a process exit code: one failed check or one unwritten picture is enough for 1.
  return runner.failed() == 0 && stops.unwritten == 0 ? 0 : 1;
}

}  // namespace patrol::desktop
