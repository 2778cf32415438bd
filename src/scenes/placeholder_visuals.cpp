/*
 * Gives a game object a lit box or plane in one colour; a surface starts as a bare renderer, and
 * SetPlaneVisual later fills in its mesh and material, replacing the ones set by an earlier call.
 */
#include "scenes/placeholder_visuals.h"

#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/mesh_renderer.h"

namespace gridlot {

MeshRenderer* AttachBoxVisual(GameObject& object, Vector3 size, Color color, bool castShadows) {
  auto* renderer = object.AddComponent<MeshRenderer>(Share(Mesh::Box(size, color)), MakeMaterial(ShaderKind::Lit));
  renderer->castShadows = castShadows;
  return renderer;
}

MeshRenderer* AttachSurfaceVisual(GameObject& object) { return object.AddComponent<MeshRenderer>(); }

void SetPlaneVisual(MeshRenderer& renderer, float width, float depth, Color color) {
  renderer.SetMesh(Share(Mesh::Plane(width, depth, color)));
  renderer.SetSharedMaterial(MakeMaterial(ShaderKind::Lit));
}

}  // namespace gridlot
