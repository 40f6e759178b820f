#pragma once
// OpenGL entry points: 3.3 core as the system's libGL exports them, or OpenGL ES 3.0 (WebGL2) in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// The two desktop calls ES 3.0 has under other names.
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }
inline void glFramebufferTexture(GLenum target, GLenum attachment, GLuint texture, GLint level) {
  glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, texture, level);
}
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <string>

namespace patrol::desktop {

// The shading language line the shaders are written for, and the same source for the context at hand: in the
// browser its first line "#version 330 core" becomes ES 3.0's, with the precision ES needs.
inline const char* GlslVersionLine() {
#ifdef __EMSCRIPTEN__
  return "#version 300 es";
#else
  return "#version 330 core";
#endif
}

// Points drawn with the size their vertex shader writes; ES always does, the desktop only when switched on.
inline void ShaderPointSize(bool on) {
#ifdef __EMSCRIPTEN__
  (void)on;
#else
  on ? glEnable(GL_PROGRAM_POINT_SIZE) : glDisable(GL_PROGRAM_POINT_SIZE);
#endif
}

inline std::string ForThisContext(const char* source) {
  std::string text(source);
#ifdef __EMSCRIPTEN__
  const std::string desktop = "#version 330 core";
  if (text.rfind(desktop, 0) == 0)
    text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;");
#endif
  return text;
}

}  // namespace patrol::desktop
