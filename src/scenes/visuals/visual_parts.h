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

// A cell drawn smaller than this many pixels shows every model's coarse form. What the coarse
// forms leave out (rounding, facets, hubs, bands a pixel high) is as small on a long car as on
// a cone, so all of them switch at the same cell size: a large lot goes coarse as a whole
// instead of row by row and kind by kind, which would draw both forms of a kind.
inline constexpr float kLowDetailBelowPixelsPerCell = 48.0f;

// Draws `coarse` in place of the renderer's mesh while a cell at the object's distance spans
// fewer than kLowDetailBelowPixelsPerCell pixels. Call once the object has its own scale.
void UseLowDetailMesh(MeshRenderer* renderer, SharedMesh coarse);

// White lit material shared by every mesh that carries its colours per vertex.
const SharedMaterial& VertexColorMaterial();

Color Shade(Color color, float factor);        // < 1 darker, > 1 lighter (clamped)
Color Mix(Color a, Color b, float t);

}  // namespace gridlot::visual_parts
