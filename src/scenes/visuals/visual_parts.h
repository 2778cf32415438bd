#pragma once
// Small helpers the model builders share: child objects with renderers, colour shades and
// the one white material that vertex-coloured detail meshes use (so they batch together).
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/mesh_renderer.h"

namespace gridlot::visual_parts {

enum class CastsShadow { No, Yes };

// A child object at the parent's origin drawing `mesh` with `material`.
MeshRenderer* AddMeshChild(Transform* parent, std::string name, SharedMesh mesh, SharedMaterial material,
                           CastsShadow shadow = CastsShadow::No);

// White lit material shared by every mesh that carries its colours per vertex.
const SharedMaterial& VertexColorMaterial();

Color Shade(Color color, float factor);        // < 1 darker, > 1 lighter (clamped)
Color Mix(Color a, Color b, float t);

}  // namespace gridlot::visual_parts
