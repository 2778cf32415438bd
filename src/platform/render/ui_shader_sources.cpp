/*
 * Pixel positions are mapped linearly onto clip space, and each atlas texel is multiplied by the
 * interpolated vertex colour.
 */
#include "platform/render/ui_shader_sources.h"

namespace gridlot::shader_sources {

// No axis is flipped, so y grows upwards: in a 200-pixel-wide frame, x = 50 becomes -0.5.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_texture;
layout(location = 2) in vec4 a_color;
uniform vec2 u_frameSize;  // pixels
out vec2 v_texture;
out vec4 v_color;
void main() {
  v_texture = a_texture;
  v_color = a_color;
  gl_Position = vec4(a_position / u_frameSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 v_texture;
in vec4 v_color;
uniform sampler2D u_atlas;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = texture(u_atlas, v_texture) * v_color;
}
)";

}  // namespace gridlot::shader_sources
