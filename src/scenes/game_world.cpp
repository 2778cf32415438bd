/*
 * Builds the engine, then the physics world on top of it, and asks for the tween manager once both
 * exist.
 */
#include "scenes/game_world.h"

#include "platform/engine/engine.h"
#include "platform/engine/tween_manager.h"
#include "platform/physics/physics_world.h"

namespace gridlot {

GameWorld::GameWorld() : engine_(std::make_unique<Engine>()), physics_(std::make_unique<PhysicsWorld>(*engine_)) {
  TweenManager::Instance();
}

GameWorld::~GameWorld() {
  engine_->LoadScene();
  physics_.reset();
  engine_.reset();
}

}  // namespace gridlot
