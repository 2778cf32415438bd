#pragma once
// A collider's `bounds()` is the engine's axis-aligned box; one type, so renderers' and
// colliders' bounds can meet in the same file.
#include "platform/engine/bounds.h"
