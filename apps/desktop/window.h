#pragma once
// The SDL2 window with its OpenGL 3.3 core context and Dear ImGui, and the input events of one frame.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/desktop/app_state.h"
#include "apps/desktop/fingers.h"
#include "apps/desktop/ui_layer.h"

namespace patrol::desktop {

// What the player did since the last frame.
struct FrameEvents {
  Pointer pointer;  // the mouse
  // Each finger on a touch screen, by its id: those down and those lifted this frame.
  std::vector<std::pair<long long, Pointer>> touches;
  std::string typed;  // text entered, UTF-8
  int backspaces = 0;
  bool enter = false;
  bool quit = false;
  std::vector<SDL_Keycode> keysPressed;
  // The game went to the background (minimised, or sent there by the phone) or came back.
  bool toBackground = false, toForeground = false;
};

class Window {
 public:
  // Opens a resizable window with vsync; null (with the reason logged) when SDL, GL or the font fails.
  static std::unique_ptr<Window> Open(int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  FrameEvents Poll();
  void ToggleFullscreen();
  // Size of the drawing surface in pixels.
  void DrawableSize(int& w, int& h) const;
  ImFont* font() const { return font_; }
  // The gamepad in use, or null.
  SDL_GameController* gamepad() const { return pad_; }

  void BeginUi();
  void EndUi();  // draws the ImGui frame into the current framebuffer
  void Present();
  // Writes what is drawn now (before Present) to a PNG; false when it cannot.
  bool SavePng(const std::string& path) const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  ImFont* font_ = nullptr;
  bool imgui_ = false;
  SDL_GameController* pad_ = nullptr;
  BackgroundWatch background_;
  Fingers fingers_;
  bool mouseDown_ = false;
  float mouseX_ = -1, mouseY_ = -1;
};

}  // namespace patrol::desktop
