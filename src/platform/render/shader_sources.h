#pragma once
// GLSL bodies shared by GL 3.3 core and GLES 3.00; ShaderProgram puts the version line and
// precision statements in front.
namespace gridlot::shader_sources {

// Vertex inputs every mesh program reads: mesh attributes 0-2, per-instance 3-7.
inline constexpr int kPosition = 0;
inline constexpr int kNormal = 1;
inline constexpr int kColor = 2;
inline constexpr int kModelColumn0 = 3;  // 3..6: the model matrix's columns
inline constexpr int kInstanceColor = 7;
inline constexpr int kInstanceExtra = 8;  // blob: (opacity, half width, half depth, softness)

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;  // lit or unlit, with key, fill, ambient and spots
// Defined in front of kSurfaceFragment: the still layer's two programs.
inline constexpr const char* kKeepSurfaceDefine = "#define KEEP_SURFACE\n";
inline constexpr const char* kReshadeDefine = "#define RESHADE\n";
extern const char* const kOverlayFragment;  // darkness with a round lit hole
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kBackgroundVertex;
extern const char* const kEdgeFilterVertex;  // a triangle over the whole target, for the layer passes
extern const char* const kCopyFragment;
extern const char* const kEdgeFilterFragment;
extern const char* const kBackgroundFragment;

}  // namespace gridlot::shader_sources
