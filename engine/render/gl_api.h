#pragma once
// The OpenGL functions the renderer calls: libepoxy on the desktop (it loads
// the driver's entry points), the browser's WebGL2 through emscripten's GLES 3.0
// prototypes on the web. Only engine/render and engine/platform .cpp files and
// the render module's internal headers include this.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
