// In the browser the context is WebGL2, whose functions are OpenGL ES 3.0 and linked directly:
// no loader is needed, the renderer's calls map onto the ES 3.0 header.
#pragma once
#include <GLES3/gl3.h>
