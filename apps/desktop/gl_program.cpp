/*
 * Builds shader programs and puts indexed meshes into OpenGL buffers, which needs a current
 * context. Shader text is adapted to that context before compiling. Compile errors are logged,
 * while a failed link shows only as a program id of 0.
 */
#include "apps/desktop/gl_program.h"

#include <string>

#include "apps/desktop/gl.h"
#include "platform/log.h"

namespace patrol::desktop {
namespace {

unsigned Compile(unsigned kind, const char* source) {
  unsigned s = glCreateShader(kind);
  std::string text = ForThisContext(source);
  const char* lines = text.c_str();
  glShaderSource(s, 1, &lines, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("desktop: shader did not compile: ") + log);
  }
  // A shader that failed to compile is still returned; linking with it then fails, which is how
  // LinkProgram's caller learns of it.
  return s;
}

}  // namespace

unsigned LinkProgram(const char* vertex, const char* fragment) {
  unsigned p = glCreateProgram();
  unsigned v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; it is freed once the program that holds it is
  // deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  int ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void UploadIndexedMesh(const std::vector<float>& vertices, const std::vector<uint32_t>& indices, unsigned& vao,
                       unsigned& vbo, unsigned& ebo) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(float), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ebo);
  // The vertex array records this binding, so it must be bound first. It stays bound on return,
  // ready for the caller to describe the vertex attributes, which are not set here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
}

}  // namespace patrol::desktop
