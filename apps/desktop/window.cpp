/*
 * Opens the SDL window with its OpenGL context and ImGui, and gathers a frame's input into one
 * FrameEvents. Poll empties the SDL queue, while the mouse position, the held button, the fingers
 * and the gamepad stay in the window between calls. Drawing the interface goes between BeginUi and
 * EndUi, and Present then shows the frame.
 */
#include "apps/desktop/window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <vector>

#include "apps/desktop/controls.h"
#include "apps/desktop/gl.h"
#include "platform/log.h"

namespace patrol::desktop {

std::unique_ptr<Window> Window::Open(int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("desktop: SDL could not start: ") + SDL_GetError());
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // WebGL2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // SDL reads these attributes when it makes the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
  // From here on a failed step can simply return: the destructor releases whatever had been made
  // by then. The constructor is private, which rules out make_unique.
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow("Patrol", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    Log::Error(std::string("desktop: no window: ") + SDL_GetError());
    return nullptr;
  }
  w->gl_ = SDL_GL_CreateContext(w->window_);
  if (!w->gl_) {
    Log::Error(std::string("desktop: no OpenGL 3.3 context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->gl_);
  SDL_GL_SetSwapInterval(1);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Tells the destructor that there is an ImGui context to take down. Nothing returns between here
  // and the two backend inits, so one flag stands for all three.
  w->imgui_ = true;
  ImGuiIO& io = ImGui::GetIO();
  // Without a file name ImGui neither loads nor saves its window settings.
  io.IniFilename = nullptr;
  w->font_ = io.Fonts->AddFontFromFileTTF(PATROL_FONT_PATH, 32.0f);
  if (!w->font_) {
    Log::Warning("desktop: font " PATROL_FONT_PATH " not found; using the built-in one");
    w->font_ = io.Fonts->AddFontDefault();
  }
  ImGui_ImplSDL2_InitForOpenGL(w->window_, w->gl_);
  ImGui_ImplOpenGL3_Init(GlslVersionLine());
  return w;
}

// Runs in the reverse order of Open: the ImGui backends need their context and OpenGL still alive,
// and the GL context goes before its window. Each part is tested because Open may have stopped
// halfway.
Window::~Window() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (pad_) SDL_GameControllerClose(pad_);
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// Pressed and released start false on each call, so they tell only of this frame. A quick click
// within one frame sets both and leaves down false.
FrameEvents Window::Poll() {
  FrameEvents ev;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (background_.OnEvent(e)) {
      case BackgroundWatch::Change::ToBackground:
        ev.toBackground = true;
        break;
      case BackgroundWatch::Change::ToForeground:
        ev.toForeground = true;
        break;
      case BackgroundWatch::Change::None:
        break;
    }
    switch (e.type) {
      case SDL_QUIT:
        ev.quit = true;
        break;
      case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events under this id. Taking them would count a finger
        // twice, once here and once in fingers_.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouseX_ = static_cast<float>(e.motion.x);
        mouseY_ = static_cast<float>(e.motion.y);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w = 1, h = 1;
        // SDL gives finger positions as fractions of the window, so the drawable size goes along
        // with them.
        DrawableSize(w, h);
        fingers_.OnEvent(e.tfinger, w, h);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come alone
        mouseX_ = static_cast<float>(e.button.x);
        mouseY_ = static_cast<float>(e.button.y);
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        (mouseDown_ ? ev.pointer.pressed : ev.pointer.released) = true;
        break;
      case SDL_TEXTINPUT:
        ev.typed += e.text.text;
        break;
      case SDL_KEYDOWN:
        // Key repeats count here, so holding backspace goes on deleting, while keysPressed below
        // takes only the first press.
        if (e.key.keysym.sym == SDLK_BACKSPACE) ++ev.backspaces;
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) ev.enter = true;
        if (!e.key.repeat) ev.keysPressed.push_back(e.key.keysym.sym);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // The first gamepad is kept and others are ignored while it is open. Here `which` is a
        // device index, but in the removal event it is an instance id, hence the lookup there.
        if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
          SDL_GameControllerClose(pad_);
          pad_ = nullptr;
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        // Gamepad buttons join the keyboard's list as the keys they stand for; a button without a
        // key is dropped.
        if (SDL_Keycode k = KeyForGamepadButton(e.cbutton.button); k != SDLK_UNKNOWN) ev.keysPressed.push_back(k);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) ev.quit = true;
        break;
      default:
        break;
    }
  }
  // Mouse coordinates come in window points; the layout works in drawable pixels.
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  DrawableSize(dw, dh);
  // A window 800 points wide with 1600 pixels gives fx = 2, so a mouse at 300 lands at 600. A size
  // of zero falls back to 1 to avoid dividing by it.
  float fx = ww > 0 ? static_cast<float>(dw) / ww : 1, fy = wh > 0 ? static_cast<float>(dh) / wh : 1;
  ev.pointer.x = mouseX_ * fx;
  ev.pointer.y = mouseY_ * fy;
  ev.pointer.down = mouseDown_;
  // Taken after the loop, so that it covers all finger events of this frame.
  ev.touches = fingers_.TakeFrame();
  return ev;
}

void Window::ToggleFullscreen() {
  // The desktop flag includes SDL's plain fullscreen bit, so either kind of fullscreen counts as
  // full and goes back to a window.
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

void Window::BeginUi() {
  // Both backends must start their frame before ImGui::NewFrame, which uses the display size and
  // input they supply.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Window::EndUi() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

bool Window::SavePng(const std::string& path) const {
  int w = 0, h = 0;
  DrawableSize(w, h);
  if (w <= 0 || h <= 0) return false;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3), flipped(pixels.size());
  // Rows are packed without padding. With the default alignment of 4, a row 5 pixels wide would
  // take 16 bytes instead of 15 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL_BACK belongs to the default framebuffer, so that one must be bound. After a swap its
  // contents are undefined, which is why saving comes before Present.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  const size_t row = static_cast<size_t>(w) * 3;
  // OpenGL delivers the bottom row first and PNG wants the top one: with h = 3, output row 0 comes
  // from row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.begin() + static_cast<long>((h - 1 - y) * row), row,
                flipped.begin() + static_cast<long>(y * row));
  return stbi_write_png(path.c_str(), w, h, 3, flipped.data(), static_cast<int>(row)) != 0;
}

}  // namespace patrol::desktop
