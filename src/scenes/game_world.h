#pragma once
// An engine with its physics world and tween manager, made current at construction. The
// destructor tears the scene down first (its colliders still need the world), then the world,
// then the engine, so kept service objects go last.
#include <memory>

namespace gridlot {

class Engine;
class PhysicsWorld;

class GameWorld {
 public:
  GameWorld();
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  Engine& engine() { return *engine_; }

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace gridlot
