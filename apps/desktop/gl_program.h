#pragma once
// Compiles and links a GLSL vertex and fragment shader pair; 0 when either fails (the log says why).
namespace patrol::desktop {
unsigned LinkProgram(const char* vertex, const char* fragment);
}
