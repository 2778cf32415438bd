#pragma once
// Which OpenGL the context speaks; shaders are written once for both.
namespace gridlot {

enum class GlFlavor {
  Core33,  // desktop OpenGL 3.3 core (or newer)
  Es30,    // OpenGL ES 3.0 (or newer), the fallback and the phones' API
};

}  // namespace gridlot
