#pragma once
// The lot (light asphalt with soft white cell lines), the road round it (darker, with dashed
// lane markings and a kerb on its outer edge; the north and south roads run on out of view)
// and the ground beyond. Built in world units under `parent`: the lot covers x 0..width,
// z 0..height, as the grid places cells.
#include "platform/engine/game_object.h"
#include "platform/engine/mesh_renderer.h"
#include "scenes/visuals/visual_defaults.h"

namespace gridlot {

struct LotLayout {
  float roadWidth = 3.5f;     // from the lot's edge to the kerb; cars travel 2.5 out
  float dividerOffset = 1.5f; // dashed line between the turning apron and the travel lane
  float streetReach = 40.0f;  // how far the north and south roads run past the lot
  float groundSize = 160.0f;  // side of the ground square
};

struct LotVisual {
  GameObject* root = nullptr;
  MeshRenderer* lot = nullptr;     // "Lot": the asphalt and its lines
  MeshRenderer* road = nullptr;    // "Road": lanes, markings, kerbs
  MeshRenderer* ground = nullptr;  // "Ground"
};

LotVisual BuildLotVisual(Transform* parent, int width, int height, const LotColors& colors = {},
                         const LotLayout& layout = {});

}  // namespace gridlot
