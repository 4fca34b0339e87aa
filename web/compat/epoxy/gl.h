#pragma once
// The browser build's stand-in for epoxy: WebGL2 through emscripten's GLES3 headers, which need
// no loader. Only the web build's include path holds this folder.
#include <GLES3/gl3.h>

// GLES spells the double-precision clear depth with a float; the engine's one call takes 1.0.
static inline void glClearDepth(double depth) { glClearDepthf((GLfloat)depth); }
