#include "scenes/visuals/visual_parts.h"

#include <algorithm>

namespace gridlot::visual_parts {

MeshRenderer* AddMeshChild(Transform* parent, std::string name, SharedMesh mesh, SharedMaterial material,
                           CastsShadow shadow) {
  GameObject* child = GameObject::Create(std::move(name), parent);
  auto* renderer = child->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  renderer->castShadows = shadow == CastsShadow::Yes;
  return renderer;
}

const SharedMaterial& VertexColorMaterial() {
  static const SharedMaterial material = MakeMaterial(ShaderKind::Lit, Color::White());
  return material;
}

Color Shade(Color color, float factor) {
  return {std::clamp(color.r * factor, 0.0f, 1.0f), std::clamp(color.g * factor, 0.0f, 1.0f),
          std::clamp(color.b * factor, 0.0f, 1.0f), color.a};
}

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

}  // namespace gridlot::visual_parts
