#pragma once
// The plain shapes that stand in for the renderer's car, obstacle and lot visuals: a box per
// car body and obstacle, flat planes for the lot and the road. The template builders call only
// these, so the renderer's builders replace them in one place.
#include "platform/engine/math.h"

namespace gridlot {

class GameObject;
class MeshRenderer;

// A box of `size` centred on the object, lit, in `color`.
MeshRenderer* AttachBoxVisual(GameObject& object, Vector3 size, Color color, bool castShadows);
// An empty renderer for a surface laid out later.
MeshRenderer* AttachSurfaceVisual(GameObject& object);
// Makes the renderer a flat rectangle of that size facing up.
void SetPlaneVisual(MeshRenderer& renderer, float width, float depth, Color color);

}  // namespace gridlot
