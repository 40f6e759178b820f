#include "apps/desktop/client.h"

#include <imgui.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "apps/desktop/ads_overlay.h"
#include "apps/desktop/audio_mixer.h"
#include "apps/desktop/audio_recorder.h"
#include "apps/desktop/controls.h"
#include "apps/desktop/frame_stats.h"
#include "apps/desktop/life.h"
#include "apps/desktop/scene_renderer.h"
#include "apps/desktop/tour.h"
#include "apps/desktop/window.h"
#include "apps/sim/demo.h"
#include "apps/sim/runner.h"
#include "platform/ads_sdk/network.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/input.h"
#include "platform/third_person_camera.h"
#include "platform/vehicle_kit.h"
#include "platform/store/key_value_store.h"
#include "platform/wheel_visual.h"
#include "scenes/game.h"

namespace patrol::desktop {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The window with what draws into it.
struct Screen {
  std::unique_ptr<Window> window;
  std::unique_ptr<SceneRenderer> scene;
  StreetLife life;  // exhaust, dust, sparks, skid marks and the camera's shake
  std::unique_ptr<UiLayer> ui;
  std::unique_ptr<AdsOverlay> ads;

  bool Open(const Options& options) {
    window = Window::Open(options.width, options.height);
    if (!window) return false;
    scene = std::make_unique<SceneRenderer>();
    ui = std::make_unique<UiLayer>(window->font());
    ads = std::make_unique<AdsOverlay>(window->font());
    if (!scene->ok()) Log::Error("desktop: the 3D view is off (shaders failed)");
    return true;
  }

  void Draw(const Engine& engine) {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    double now = engine.time().unscaledTime;
    ads->Observe(now);
    WheelVisual::AnimateAll(engine);  // what only the picture needs is worked out for it here
    SceneView view = CollectScene(engine);
    life.Update(engine, view);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Under a full-screen ad nothing of the game shows, under an opaque fade nothing of the world.
    bool adOver = AdsOverlay::HidesScreen();
    if (adOver || HidesScene(LayoutUi(engine, fw, fh), fw, fh))
      scene->DrawHidden(view, w, h);
    else
      scene->Draw(view, w, h);
    window->BeginUi();
    if (!adOver) ui->Draw(engine, view, fw, fh);
    ads->Draw(now, fw, fh);
    DrawNotice(static_cast<float>(w));
    window->EndUi();
  }

  // A strip along the top for what the player must know all game long (progress that is not being saved).
  std::string notice;
  void DrawNotice(float width) const {
    if (notice.empty()) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    float size = std::max(16.0f, width / 64);
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(width, size * 1.8f), IM_COL32(150, 30, 30, 230));
    ImVec2 extent = window->font()->CalcTextSizeA(size, width, 0, notice.c_str());
    dl->AddText(window->font(), size, ImVec2((width - extent.x) / 2, size * 0.4f), IM_COL32(255, 255, 255, 255),
                notice.c_str());
  }

  // Window keys every mode shares; false when the window is to close.
  bool Keys(const FrameEvents& ev) {
    for (SDL_Keycode k : ev.keysPressed)
      if (k == SDLK_F11) window->ToggleFullscreen();
    return !ev.quit;
  }
};

struct Stats {
  Clock::time_point launched;
  std::vector<double> frameMs;
  double firstFrame = -1, firstMenu = -1;

  void Drawn(const Engine& engine, Clock::time_point frameStart) {
    Clock::time_point now = Clock::now();
    frameMs.push_back(Seconds(frameStart, now) * 1000);
    if (firstFrame < 0) firstFrame = Seconds(launched, now);
    if (firstMenu < 0 && engine.activeSceneName() == "Mainmenu") firstMenu = Seconds(launched, now);
  }

  void Print() const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("frames %zu, frame time median %.2f ms, 99th percentile %.2f ms\n", frameMs.size(),
                Percentile(frameMs, 50), Percentile(frameMs, 99));
    std::printf("first frame drawn after %.3f s, ", firstFrame);
    if (firstMenu < 0)
      std::printf("no main-menu frame\n");
    else
      std::printf("first main-menu frame after %.3f s\n", firstMenu);
    std::printf("peak memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
};

void FeedText(UiLayer& ui, const FrameEvents& ev) {
  if (!ev.typed.empty()) ui.TypeText(ev.typed);
  for (int i = 0; i < ev.backspaces; ++i) ui.Backspace();
  if (ev.enter) ui.Unfocus();
}

std::optional<sim::Scenario> ReadScenario(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    std::fprintf(stderr, "patrol: %s is a folder; --scenario plays one scenario file\n", path.c_str());
    return std::nullopt;
  }
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "patrol: cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return sim::ParseScenario(path, text.str());
}

// The on-foot camera turns with a drag that starts off the controls (mouse or finger) and with the right stick; the
// walking keys and the left stick then move the character as seen from it.
struct LookDrag {
  float lastX = -1;
  void Feed(const Pointer& pointer, bool onControl, SDL_GameController* pad, double dt) {
    constexpr float kDegreesPerPixel = 0.3f, kStickDegreesPerSecond = 140;
    if (pointer.down && !onControl && lastX >= 0) ThirdPersonCamera::Turn((pointer.x - lastX) * kDegreesPerPixel);
    lastX = pointer.down && !onControl ? pointer.x : -1;
    if (!pad) return;
    float stick = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX) / 32767.0f;
    if (std::fabs(stick) > 0.2f) ThirdPersonCamera::Turn(stick * kStickDegreesPerSecond * static_cast<float>(dt));
  }
};

// Feeds one frame of the player's input: the ads and the consent form first, then the widgets, the keys standing
// for on-screen controls, then the walking and driving keys, stick and held on-screen pedals and steering.
void FeedInput(Screen& screen, const Engine& engine, const FrameEvents& ev, InputState& last, LookDrag& look) {
  int w = 0, h = 0;
  screen.window->DrawableSize(w, h);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (ev.toBackground) AdsOverlay::AppMoved(false);
  if (ev.toForeground) AdsOverlay::AppMoved(true);
  bool covered = screen.ads->HandleInput(ev.pointer, engine.time().unscaledTime, fw, fh);
  for (const auto& [id, touch] : ev.touches)
    covered = screen.ads->HandleInput(touch, engine.time().unscaledTime, fw, fh) || covered;
  Pointer pointer = ev.pointer;
  if (covered) pointer = {};
  screen.ui->HandleInput(engine, pointer, fw, fh);
  for (const auto& [id, touch] : ev.touches) {  // every finger is a pointer of its own
    screen.ui->HandleInput(engine, covered ? Pointer{} : touch, fw, fh, id);
    if (touch.released) screen.ui->Drop(id);
  }
  FeedText(*screen.ui, ev);
  covered = covered || screen.ui->editingText();  // typing is no driving
  if (!covered)
    for (SDL_Keycode key : ev.keysPressed)
      if (!RolesForKey(key).empty()) PressControl(LayoutUi(engine, fw, fh), RolesForKey(key));
  UiLayer& ui = *screen.ui;
  InputState in = Combine(Combine(FromKeys(SDL_GetKeyboardState(nullptr)), FromGamepad(screen.window->gamepad())),
                          FromTouch(ui.heldControls(), ui.wheelDegrees(), VehicleKit::ControllerMode()));
  InputState stick;  // a finger on the on-foot stick walks
  ui.stickOffset(stick.moveX, stick.moveY);
  in = GameInput(Combine(in, stick), covered);
  look.Feed(covered ? Pointer{} : pointer, !ui.heldControls().empty(), covered ? nullptr : screen.window->gamepad(),
            engine.time().unscaledDeltaTime);
  if (const ThirdPersonCamera* onFoot = ThirdPersonCamera::Live()) onFoot->ToGround(in.moveX, in.moveY);
  // Written only when the player's input changes: the state holds until changed, and others may write it too.
  if (in == last) return;
  last = in;
  Input::State() = in;
}

}  // namespace

// The game as a player runs it, advanced one frame at a time by whoever owns the main loop.
struct InteractiveGame::Parts {
  Screen screen;
  std::unique_ptr<KeyValueStore> store;
  Host host;
  std::unique_ptr<Engine> engine;
  AudioMixer mixer;
  SoundScene sounds;
  Stats stats;
  Clock::time_point last = Clock::now(), started = last;
  InputState lastInput;
  LookDrag look;
  Options options;
};

std::unique_ptr<InteractiveGame> InteractiveGame::Start(const Options& options) {
  std::unique_ptr<InteractiveGame> game(new InteractiveGame());
  game->parts_ = std::make_unique<Parts>();
  Parts& p = *game->parts_;
  p.options = options;
  p.stats = Stats{options.launched, {}, -1, -1};
  if (!p.screen.Open(options)) return nullptr;
  p.store = std::make_unique<KeyValueStore>(KeyValueStore::DefaultPath());
  Log::Info((p.store->Writable() ? "Progress is saved in " : "The save is only read from ") + p.store->Path().string());
  p.screen.notice = p.store->Notice();
  p.host.store = p.store.get();
  p.host.device.UseSystemClock();
  p.host.device.systemMemoryMB = options.systemMemoryMB > 0 ? options.systemMemoryMB : SDL_GetSystemRAM();
  // The player answers the consent form and closes ads; banners are laid out on this window.
  p.host.adNetwork = std::make_shared<adsdk::Network>(p.store->Path().parent_path());
  p.host.adNetwork->autoPlay = false;
  p.host.adNetwork->screenWidthPx = 1280;
  p.host.adNetwork->screenHeightPx = 720;
  p.host.adNetwork->density = 1;
  p.engine = std::make_unique<Engine>(GameConfig(), p.host);
  Input::Reset();
  physics::SetRunning(*p.engine, true);  // in the window the world moves by itself
  p.mixer.Open();
  p.engine->Launch();
  p.last = p.started = Clock::now();
  return game;
}

InteractiveGame::~InteractiveGame() = default;

bool InteractiveGame::Frame() {
  Parts& p = *parts_;
  if (p.host.device.quitRequested()) return false;
  Clock::time_point frameStart = Clock::now();
  FrameEvents ev = p.screen.window->Poll();
  if (!p.screen.Keys(ev)) return false;
  FeedInput(p.screen, *p.engine, ev, p.lastInput, p.look);
  double dt = std::min(Seconds(p.last, frameStart), 0.1);
  p.last = frameStart;
  p.engine->Frame(dt);
  p.mixer.Update(p.sounds.Collect(*p.engine), p.engine->audioVolume());
  p.screen.Draw(*p.engine);
  p.screen.window->Present();
  p.stats.Drawn(*p.engine, frameStart);
  return !(p.options.quitAfter > 0 && Seconds(p.started, Clock::now()) >= p.options.quitAfter);
}

void InteractiveGame::Finish() {
  if (parts_->options.stats) parts_->stats.Print();
}

Engine& InteractiveGame::engine() { return *parts_->engine; }
KeyValueStore& InteractiveGame::store() { return *parts_->store; }
Window& InteractiveGame::window() { return *parts_->screen.window; }
const AdsOverlay& InteractiveGame::ads() const { return *parts_->screen.ads; }
void InteractiveGame::SetNotice(const std::string& text) { parts_->screen.notice = text; }
const std::string& InteractiveGame::notice() const { return parts_->screen.notice; }

int RunInteractive(const Options& options) {
  std::unique_ptr<InteractiveGame> game = InteractiveGame::Start(options);
  if (!game) return 1;
  for (;;) {
    Clock::time_point frameStart = Clock::now();
    if (!game->Frame()) break;
    // Where the swap does not wait for the display (a virtual one), the loop keeps to 60 frames a second itself.
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
  }
  game->Finish();
  return 0;
}

namespace {

// Plays the scenario, the demo or (with neither) a plain launch for as long as `more` holds, with `afterFrame`
// after every frame; the exit status of the run.
int PlayScript(const Options& options, std::function<void(sim::SimApp&)> afterFrame,
               const std::function<bool()>& more) {
  sim::SimApp::afterFrame = std::move(afterFrame);
  auto runOn = [&](sim::SimApp& app) {
    while (more() && app.running()) app.Frame();
  };
  int result = 0;
  if (options.demo) {
    result = sim::RunDemo();
  } else if (options.scenario) {
    std::optional<sim::Scenario> scenario = ReadScenario(*options.scenario);
    if (!scenario) {
      result = 1;
    } else {
      sim::Runner runner;
      auto errors = runner.Validate(*scenario);
      for (auto& e : errors) std::fprintf(stderr, "ERROR %s:%d: %s\n", e.file.c_str(), e.line, e.message.c_str());
      if (errors.empty()) {
        runner.Run(*scenario);
        std::printf("%d passed, %d failed\n", runner.passed(), runner.failed());
        runOn(runner.app());
      }
      result = errors.empty() && runner.failed() == 0 ? 0 : 1;
    }
  } else {
    sim::SimApp app;
    app.Start();
    if (sim::SimApp::afterFrame) sim::SimApp::afterFrame(app);
    runOn(app);
  }
  sim::SimApp::afterFrame = nullptr;
  return result;
}

// A scenario or the demo at full speed, with no window, its sound written to a WAV file.
int RecordAudio(const Options& options) {
  AudioRecorder recorder(*options.recordAudio);
  if (!recorder.ok()) {
    std::fprintf(stderr, "patrol: cannot write %s\n", options.recordAudio->c_str());
    return 1;
  }
  int result = PlayScript(
      options, [&](sim::SimApp& app) { recorder.Frame(*app.engine(), app.step); }, [] { return false; });
  if (!recorder.Finish()) {
    std::fprintf(stderr, "patrol: could not write %s\n", options.recordAudio->c_str());
    return 1;
  }
  return result;
}

}  // namespace

int RunScripted(const Options& options) {
  if (options.recordAudio) return RecordAudio(options);
  Screen screen;
  if (!screen.Open(options)) return 1;
  Stats stats{options.launched, {}, -1, -1};
  bool shot = false, closed = false, failedShot = false;
  Clock::time_point frameStart = Clock::now();
  // Watching, the run is heard as it plays.
  AudioMixer mixer;
  SoundScene sounds;
  if (!options.screenshot) mixer.Open();
  // Draws a frame of the app: every frame when watching, only the moment asked for when taking a screenshot.
  auto drawFrame = [&](sim::SimApp& app) {
    if (closed || shot || !app.engine()) return;
    if (!screen.Keys(screen.window->Poll())) {
      closed = true;
      return;
    }
    const Engine& engine = *app.engine();
    if (options.screenshot) {
      if (engine.time().unscaledTime + 1e-9 < options.at) return;
      screen.Draw(engine);
      shot = true;
      failedShot = !screen.window->SavePng(*options.screenshot);
      std::fprintf(stderr, "patrol: %s %s at %.3f s (scene \"%s\")\n", failedShot ? "could not write" : "wrote",
                   options.screenshot->c_str(), engine.time().unscaledTime, engine.activeSceneName().c_str());
      return;
    }
    mixer.Update(sounds.Collect(engine), engine.audioVolume());
    screen.Draw(engine);
    screen.window->Present();
    stats.Drawn(engine, frameStart);
    std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(app.step));
    frameStart = Clock::now();
  };
  int result = PlayScript(options, drawFrame, [&] { return options.screenshot && !shot && !closed; });
  if (options.stats) stats.Print();
  if (options.screenshot && !shot) {
    std::fprintf(stderr, "patrol: the run ended before %.3f s; no screenshot\n", options.at);
    return 1;
  }
  return failedShot ? 1 : result;
}

int RunTour(const Options& options) {
  Screen screen;
  if (!screen.Open(options)) return 1;
  return PlayTour(*options.tour, [&](const Engine& engine, const std::string& path) {
    screen.Keys(screen.window->Poll());  // the window stays answering while the tour runs
    screen.Draw(engine);
    bool ok = screen.window->SavePng(path);
    screen.window->Present();
    return ok;
  });
}

}  // namespace patrol::desktop
