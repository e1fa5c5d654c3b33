// The browser build's OpenGL: WebGL 2 is OpenGL ES 3.0, whose functions emscripten links
// directly, so no loader stands between. The renderer uses only ES 3.0 functions and enums.
#pragma once
#include <GLES3/gl3.h>
