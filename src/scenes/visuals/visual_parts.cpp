/*
 * Creates mesh-drawing child objects, sets their switch to a coarser mesh and derives colours for
 * the model builders. The only state kept is one shared material, made on first use and then
 * handed to every caller.
 */
#include "scenes/visuals/visual_parts.h"

#include <algorithm>
#include <cmath>

namespace gridlot::visual_parts {

MeshRenderer* AddMeshChild(Transform* parent, std::string name, SharedMesh mesh, SharedMaterial material,
                           CastsShadow shadow) {
  GameObject* child = GameObject::Create(std::move(name), parent);
  auto* renderer = child->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  renderer->castShadows = shadow == CastsShadow::Yes;
  return renderer;
}

// The renderer must already have its fine mesh, since the limit is measured from that mesh's
// bounds.
void UseLowDetailMesh(MeshRenderer* renderer, SharedMesh coarse) {
  // The renderer measures the longest side of the fine mesh's bounds on screen.
  const Vector3 size = Vector3::Scale(renderer->mesh()->bounds().size(), renderer->transform()->localScale());
  // Absolute values keep a mirrored object, with a negative scale, from measuring too short.
  const float longest = std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
  // The per-cell limit becomes a per-object one: a longest side of 3 gives 48 × 3 = 144 pixels, a
  // side of 1 gives 48.
  renderer->SetLowDetailMesh(std::move(coarse), kLowDetailBelowPixelsPerCell * longest);
}

const SharedMaterial& VertexColorMaterial() {
  static const SharedMaterial material = MakeMaterial(ShaderKind::Lit, Color::White());
  return material;
}

// Channels clamp one by one, so strong lightening can shift the hue: red 0.8 and green 0.4 at
// factor 1.5 give 1.0 and 0.6. Alpha is kept.
Color Shade(Color color, float factor) {
  return {std::clamp(color.r * factor, 0.0f, 1.0f), std::clamp(color.g * factor, 0.0f, 1.0f),
          std::clamp(color.b * factor, 0.0f, 1.0f), color.a};
}

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

}  // namespace gridlot::visual_parts
