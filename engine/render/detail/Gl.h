#pragma once

// The GL entry points. On the desktop libepoxy loads OpenGL 3.3 core; in the browser
// Emscripten maps OpenGL ES 3.0 onto WebGL 2. The renderer keeps to the calls both have,
// so one code path serves the two.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
