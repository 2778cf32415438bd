#pragma once
// GLSL bodies of the interface pass (GL 3.3 core and GLES 3.00, like the scene's shaders).
namespace gridlot::shader_sources {

// Vertex inputs: screen position in pixels, atlas coordinates, premultiplied colour.
inline constexpr int kUiPosition = 0;
inline constexpr int kUiTexture = 1;
inline constexpr int kUiColor = 2;

extern const char* const kUiVertex;
extern const char* const kUiFragment;  // atlas texel (premultiplied) times the vertex colour

}  // namespace gridlot::shader_sources
