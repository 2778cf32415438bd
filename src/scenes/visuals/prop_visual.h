#pragma once
// Scenery beyond the road: low-poly trees, lamp posts and bushes. Built under `parent` with
// the origin on the ground at the prop's foot.
#include "platform/engine/game_object.h"

namespace gridlot {

enum class PropKind { Tree, TallTree, LampPost, Bush };

GameObject* BuildPropVisual(Transform* parent, PropKind kind);

}  // namespace gridlot
