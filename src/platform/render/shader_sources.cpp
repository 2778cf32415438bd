/*
 * Holds the GLSL bodies for lit surfaces, a darkness overlay, soft blob shadows, particles, a
 * gradient background and full-screen copy and edge filter passes. None has a #version line, so
 * one must be put in front, with KEEP_SURFACE or RESHADE defined between it and the surface body
 * when wanted. A vertex body hands its values to a fragment body through outputs matched by name
 * and type, so both sides must change together. In the kept surface, w is 1 for unlit and 2 for
 * lit, so that target must store values above 1 and be cleared to 0 for the discard to work.
 */
#include "platform/render/shader_sources.h"

namespace gridlot::shader_sources {

// The four i_model vectors are the columns of the instance's model matrix. For a scale of 2 along
// x, column 0 is (2, 0, 0) with squared length 4, so a normal x of 1 becomes 0.25 and the matrix
// doubles it to 0.5, which is the 1/2 an inverse transpose gives. This holds only while the
// columns stay perpendicular; shear would tilt the normals. The 1e-12 floor avoids dividing by
// zero when an axis is scaled to nothing. v_normal leaves here without unit length, and the
// lighting normalises it per pixel.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
uniform mat4 u_viewProjection;
out vec3 v_worldPosition;
out vec3 v_normal;
out vec4 v_color;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // Dividing by the squared column lengths gives the inverse transpose for rotation x scale.
  vec3 inverse_scale = vec3(1.0 / max(dot(i_model0.xyz, i_model0.xyz), 1e-12),
                            1.0 / max(dot(i_model1.xyz, i_model1.xyz), 1e-12),
                            1.0 / max(dot(i_model2.xyz, i_model2.xyz), 1e-12));
  v_normal = mat3(model) * (a_normal * inverse_scale);
  v_worldPosition = world.xyz;
  v_color = a_color * i_color;
  gl_Position = u_viewProjection * world;
}
)";

// Three programs from one body: the surface as drawn (neither defined); KEEP_SURFACE, which keeps
// what the lighting reads instead of lighting it (the still layer); RESHADE, which lights what was
// kept with the lights of the frame (the still layer brought back), by the very same arithmetic.
const char* const kSurfaceFragment = R"(
#ifdef RESHADE
uniform highp sampler2D u_keptPosition;  // world position, 1 + lighting (0: nothing kept)
uniform highp sampler2D u_keptNormal;    // the normal as interpolated, the depth as rasterised
uniform highp sampler2D u_keptAlbedo;
#else
in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_color;
#endif
uniform vec3 u_cameraPosition;
uniform vec3 u_keyDirection;   // the way the key light travels
uniform vec3 u_keyColor;       // colour times intensity
uniform vec3 u_fillDirection;
uniform vec3 u_fillColor;
uniform vec3 u_skyColor;       // ambient from above
uniform vec3 u_groundColor;    // ambient from below
uniform int u_spotCount;
uniform vec4 u_spotPosition[4];   // xyz, range
uniform vec4 u_spotDirection[4];  // xyz, cosine of the outer half angle
uniform vec4 u_spotColor[4];      // rgb times intensity, cosine of the inner half angle
uniform float u_lighting;         // 1 lit, 0 unlit
#ifdef KEEP_SURFACE
layout(location = 0) out vec4 keptPosition;
layout(location = 1) out vec4 keptNormal;
layout(location = 2) out vec4 keptAlbedo;
void main() {
  keptPosition = vec4(v_worldPosition, 1.0 + u_lighting);
  keptNormal = vec4(v_normal, gl_FragCoord.z);
  keptAlbedo = v_color;
}
#else
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef RESHADE
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec4 kept = texelFetch(u_keptPosition, at, 0);
  if (kept.w == 0.0) discard;
  vec4 kept_normal = texelFetch(u_keptNormal, at, 0);
  gl_FragDepth = kept_normal.w;
  vec3 world_position = kept.xyz;
  vec3 surface_normal = kept_normal.xyz;
  vec4 albedo = texelFetch(u_keptAlbedo, at, 0);
  float lighting = kept.w - 1.0;
#else
  vec3 world_position = v_worldPosition;
  vec3 surface_normal = v_normal;
  vec4 albedo = v_color;
  float lighting = u_lighting;
#endif
  if (lighting < 0.5) {
    fragColor = albedo;
    return;
  }
  vec3 n = normalize(surface_normal);
  vec3 to_camera = normalize(u_cameraPosition - world_position);
  vec3 to_key = -u_keyDirection;
  float key = max(dot(n, to_key), 0.0);
  // Half-Lambert fill keeps the side away from the key shaped instead of flat.
  float fill = dot(n, -u_fillDirection) * 0.5 + 0.5;
  vec3 ambient = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5);
  vec3 light = ambient + u_keyColor * key + u_fillColor * fill * fill;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_spotCount) break;
    vec3 to_light = u_spotPosition[i].xyz - world_position;
    float distance_to_light = length(to_light);
    vec3 direction = to_light / max(distance_to_light, 1e-4);
    float cone = smoothstep(u_spotDirection[i].w, u_spotColor[i].w, dot(-direction, u_spotDirection[i].xyz));
    float reach = clamp(1.0 - distance_to_light / max(u_spotPosition[i].w, 1e-3), 0.0, 1.0);
    light += u_spotColor[i].rgb * cone * reach * max(dot(n, direction), 0.0);
  }
  vec3 halfway = normalize(to_key + to_camera);
  float specular = pow(max(dot(n, halfway), 0.0), 48.0) * 0.22 * step(0.001, key);
  float rim = pow(1.0 - max(dot(n, to_camera), 0.0), 3.0) * 0.12;
  vec3 color = albedo.rgb * light + u_keyColor * specular + u_skyColor * rim;
  fragColor = vec4(min(color, vec3(1.0)), albedo.a);
}
#endif
)";

// Draws darkness as alpha, so it needs blending to let the scene show through inside the circle.
// Only x and z count, so the height of the light or the surface changes nothing. With a radius of
// 3 and a maximum of 6 the edge is 3 + 3 / 3 = 4: a point at 3.5 is half dark and everything past
// 4 has full darkness. The 0.003 floor keeps the edge above the radius when the two radii are
// equal or swapped, because smoothstep is undefined unless its first bound is below its second.
const char* const kOverlayFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_color;
uniform vec4 u_lightPosition;  // "_Player1_Pos": centre of the lit circle
uniform float u_fogRadius;     // fully lit inside
uniform float u_fogMaxRadius;  // fully dark outside
uniform float u_colorAlpha;    // fades the whole overlay
layout(location = 0) out vec4 fragColor;
void main() {
  float distance_to_light = distance(v_worldPosition.xz, u_lightPosition.xz);
  // The soft edge takes the first third of the margin: past it the lot is near black, as a
  // dark level asks, while the full margin still bounds where any light can reach.
  float edge = u_fogRadius + max(u_fogMaxRadius - u_fogRadius, 0.003) / 3.0;
  float darkness = smoothstep(u_fogRadius, edge, distance_to_light);
  fragColor = vec4(v_color.rgb, v_color.a * darkness * u_colorAlpha);
}
)";

// v_local runs from -1 to 1 across the plane, so the corner (0.5, -0.5) arrives as (1, -1) and the
// fragment stage can scale it by the half sizes in i_extra. Those sizes should keep the
// proportions the model matrix gives the plane, or the soft border comes out wider along one axis.
// The model columns and colour use the same locations as in the surface vertex body.
const char* const kBlobVertex = R"(
layout(location = 0) in vec3 a_position;  // a unit plane: x and z in -0.5..0.5
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_extra;     // opacity, half width, half depth, softness
uniform mat4 u_viewProjection;
out vec2 v_local;
out vec4 v_extra;
out vec4 v_color;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  v_local = a_position.xz * 2.0;
  v_extra = i_extra;
  v_color = i_color;
  gl_Position = u_viewProjection * model * vec4(a_position, 1.0);
}
)";

// The footprint is pulled in by the softness so that the fade ends at the plane's border instead
// of being cut off there. With half sizes (1, 0.5) and softness 0.2, the footprint is (0.8, 0.3)
// and the corner radius 0.15. At the centre d is -0.3, below -0.12, so the shade is 1; at the
// middle of the right border d is 0.2 and the shade is 0. This needs both half sizes to exceed the
// softness by at least 0.001, where the footprint's floor takes over. The floor on softness keeps
// the two smoothstep bounds apart.
const char* const kBlobFragment = R"(
in vec2 v_local;
in vec4 v_extra;
in vec4 v_color;
layout(location = 0) out vec4 fragColor;
void main() {
  vec2 half_size = v_extra.yz;
  float softness = max(v_extra.w, 0.001);
  vec2 p = v_local * half_size;
  vec2 footprint = max(half_size - vec2(softness), vec2(0.001));
  // Signed distance to the footprint as a rounded rectangle (round things get round shadows).
  float corner = 0.5 * min(footprint.x, footprint.y);
  vec2 q = abs(p) - (footprint - vec2(corner));
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - corner;
  float shade = 1.0 - smoothstep(-0.6 * softness, softness, d);
  fragColor = vec4(v_color.rgb, v_extra.x * shade);
}
)";

// The corner is turned in the quad's own plane and then laid along the camera's right and up
// vectors, so the quad faces the viewer; both vectors must have unit length for i_center.w to be
// the true size. A square narrows before it turns: at rotation 0 flip is 1, giving full width and
// shade, and when flip reaches 0 it keeps 0.3 of its width and 0.75 of its brightness, so it never
// vanishes edge-on. v_corner comes from the unchanged position, so neither rotation nor size
// affects the fragment stage's falloff.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 a_position;  // corner of a unit quad in x and y
layout(location = 3) in vec4 i_center;    // world position, size
layout(location = 4) in vec4 i_color;
layout(location = 5) in vec4 i_shape;     // rotation in radians, 1 for a square
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
out float v_square;
void main() {
  vec2 corner = a_position.xy;
  float shade = 1.0;
  if (i_shape.y > 0.5) {
    // A paper square seen flipping as it spins.
    float flip = abs(cos(i_shape.x * 0.7));
    corner.x *= 0.3 + 0.7 * flip;
    shade = 0.75 + 0.25 * flip;
  }
  float c = cos(i_shape.x), s = sin(i_shape.x);
  vec2 turned = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) * i_center.w;
  vec3 world = i_center.xyz + u_cameraRight * turned.x + u_cameraUp * turned.y;
  v_corner = a_position.xy * 2.0;
  v_color = vec4(i_color.rgb * shade, i_color.a);
  v_square = i_shape.y;
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Round particles are solid out to 0.45 of the half width, half covered at 0.725 and gone at 1, so
// the quad's corners, at about 1.41, are discarded. A discarded fragment writes no depth either.
// Squares have coverage 1 throughout and never reach the discard.
const char* const kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
in float v_square;
layout(location = 0) out vec4 fragColor;
void main() {
  float coverage = v_square > 0.5 ? 1.0 : 1.0 - smoothstep(0.45, 1.0, length(v_corner));
  if (coverage <= 0.003) discard;
  fragColor = vec4(v_color.rgb, v_color.a * coverage);
}
)";

// Needs no vertex attributes, just a draw of three vertices starting at 0: ids 0, 1 and 2 give (0,
// 0), (2, 0) and (0, 2), which become (-1, -1), (3, -1) and (-1, 3) in clip space. The visible
// part has v_height from 0 at the bottom to 1 at the top. Depth lies on the far plane, so under a
// GL_LESS test against a depth buffer cleared to 1 nothing would be drawn.
const char* const kBackgroundVertex = R"(
out float v_height;
void main() {
  // One triangle that covers the screen.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_height = corner.y;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The clamp keeps the colour between the two ends if interpolation strays slightly past the
// screen's border, since the triangle itself reaches a height of 2.
const char* const kBackgroundFragment = R"(
in float v_height;
uniform vec3 u_top;
uniform vec3 u_bottom;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(mix(u_bottom, u_top, clamp(v_height, 0.0, 1.0)), 1.0); }
)";

// Same three-vertex triangle as the background, but at middle depth and passing both coordinates
// on, 0 to 1 over the screen. The edge filter divides v_uv by u_texel to find its texel, so
// u_texel must be one over the frame's size: in a frame 800 wide, the pixel centre 200.5 / 800
// leads back to texel 200. Its blends sample between texels, so the frame texture needs linear
// filtering.
const char* const kEdgeFilterVertex = R"(
out vec2 v_uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The scene layer or the shown frame copied as it is into a target of its size: a draw, where
// a framebuffer blit would make a software renderer wait for the layer on the calling thread
// and copy it there, the rasterising threads copy it in their turn.
const char* const kCopyFragment = R"(
uniform sampler2D u_frame;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texelFetch(u_frame, ivec2(gl_FragCoord.xy), 0); }
)";

// A cheap edge filter for frames drawn without multisampling: where the luma of the four
// diagonal neighbours spreads, blend along the edge's direction; flat areas pass untouched.
// The centre and its neighbours are fetched unfiltered (a software renderer pays for every
// bilinear sample); only the blends along the edge sample between texels.
const char* const kEdgeFilterFragment = R"(
in vec2 v_uv;
uniform sampler2D u_frame;
uniform vec2 u_texel;
layout(location = 0) out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 last = textureSize(u_frame, 0) - ivec2(1);
  ivec2 at = clamp(ivec2(v_uv / u_texel), ivec2(0), last);
  vec4 centre = texelFetch(u_frame, at, 0);
  float m = Luma(centre.rgb);
  float nw = Luma(texelFetch(u_frame, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
  float ne = Luma(texelFetch(u_frame, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
  float sw = Luma(texelFetch(u_frame, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
  float se = Luma(texelFetch(u_frame, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
  float lowest = min(m, min(min(nw, ne), min(sw, se)));
  float highest = max(m, max(max(nw, ne), max(sw, se)));
  if (highest - lowest < max(0.0312, highest * 0.125)) {
    fragColor = centre;
    return;
  }
  vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(along.x), abs(along.y)) + reduce);
  along = clamp(along * scale, vec2(-8.0), vec2(8.0)) * u_texel;
  vec4 near = 0.5 * (texture(u_frame, v_uv - along / 6.0) + texture(u_frame, v_uv + along / 6.0));
  vec4 wide = near * 0.5 + 0.25 * (texture(u_frame, v_uv - along * 0.5) + texture(u_frame, v_uv + along * 0.5));
  float wideLuma = Luma(wide.rgb);
  fragColor = (wideLuma < lowest || wideLuma > highest) ? near : wide;
}
)";

}  // namespace gridlot::shader_sources
