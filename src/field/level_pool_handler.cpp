/*
 * Keeps one pool for each car and obstacle kind in the level database and lends out their
 * instances. No separate record of loans exists: an instance is free exactly when its game object
 * is switched off, so switching it off anywhere returns it. Requests find the pool by the kind's
 * address and then reuse a free instance or ask the factory for one. The database and factories
 * must be set before the pools are initialised, because each pool copies its factory at that
 * moment.
 */
#include "field/level_pool_handler.h"

#include "content/level_database.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/game_object.h"
#include "platform/services/log.h"

namespace gridlot {

LevelPoolHandler* LevelPoolHandler::instance = nullptr;

template <class T, class Kind>
T* KindPool<T, Kind>::Make() {
  // An unset factory and one that returns null end the same way: null goes to the caller and
  // nothing is added to the pool.
  T* made = factory_ ? factory_(*kind_) : nullptr;
  if (made) instances_.emplace_back(made);
  return made;
}

template <class T, class Kind>
T* KindPool<T, Kind>::Take() {
  for (const Ref<T>& pooled : instances_) {
    T* instance = pooled.get();
    // The Ref check passes over instances that have been destroyed since they were made.
    if (instance && !instance->gameObject()->activeSelf()) {
      instance->gameObject()->SetActive(true);
      return instance;
    }
  }
  T* made = Make();
  if (made) made->gameObject()->SetActive(true);
  return made;
}

template <class T, class Kind>
void KindPool<T, Kind>::Prewarm(int count) {
  while (int(instances_.size()) < count) {
    T* made = Make();
    // Without this return a failing factory would loop forever, as the pool would never reach
    // count. Instances in use count towards it too.
    if (!made) return;
    made->gameObject()->SetActive(false);
  }
}

template <class T, class Kind>
int KindPool<T, Kind>::FreeCount() const {
  int free = 0;
  for (const Ref<T>& pooled : instances_) free += pooled && !pooled->gameObject()->activeSelf() ? 1 : 0;
  return free;
}

// The template's members are defined in this file, so both versions must be instantiated here for
// other files to link against them.
template class KindPool<MovableController, MovableObject>;
template class KindPool<ObstacleController, Obstacle>;

void LevelPoolHandler::Awake() { instance = this; }

void LevelPoolHandler::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelPoolHandler::InitPools() {
  InitMovablePools();
  InitObstaclePools();
}

void LevelPoolHandler::InitMovablePools() {
  movablePools_.clear();
  if (!levelDatabase) {
    Log::Warning("the object pools were made without a level database; no car can be placed");
    return;
  }
  for (const auto& kind : levelDatabase->movableObjects) {
    // The pool stores the database's own pointer, and lookups compare that address, so the
    // database must outlive the pools.
    movablePools_.push_back(std::make_unique<KindPool<MovableController, MovableObject>>(kind.get(), movableFactory));
  }
}

void LevelPoolHandler::InitObstaclePools() {
  obstaclePools_.clear();
  if (!levelDatabase) return;
  for (const auto& kind : levelDatabase->obstacles) {
    obstaclePools_.push_back(std::make_unique<KindPool<ObstacleController, Obstacle>>(kind.get(), obstacleFactory));
  }
}

KindPool<MovableController, MovableObject>* LevelPoolHandler::GetMovablePool(const MovableObject* kind) {
  for (auto& pool : movablePools_) {
    if (pool->kind() == kind) return pool.get();
  }
  return nullptr;
}

KindPool<ObstacleController, Obstacle>* LevelPoolHandler::GetObstaclePool(const Obstacle* kind) {
  for (auto& pool : obstaclePools_) {
    if (pool->kind() == kind) return pool.get();
  }
  return nullptr;
}

MovableController* LevelPoolHandler::TakeMovable(const MovableObject* kind) {
  auto* pool = GetMovablePool(kind);
  if (!pool) {
    Log::Error("no pool for the car kind '{}'", kind ? kind->name : std::string("none"));
    return nullptr;
  }
  return pool->Take();
}

ObstacleController* LevelPoolHandler::TakeObstacle(const Obstacle* kind) {
  auto* pool = GetObstaclePool(kind);
  if (!pool) {
    Log::Error("no pool for the obstacle kind '{}'", kind ? kind->name : std::string("none"));
    return nullptr;
  }
  return pool->Take();
}

void LevelPoolHandler::ReturnObstaclesToPool() {
  for (auto& pool : obstaclePools_) {
    for (const Ref<ObstacleController>& obstacle : pool->instances()) {
      // Obstacles already switched off are passed over, so Disable is not run on them again.
      if (!obstacle || !obstacle->gameObject()->activeSelf()) continue;
      obstacle->gameObject()->SetActive(false);
      obstacle->Disable();
    }
  }
}

void LevelPoolHandler::ReturnMovablesToPool() {
  for (auto& pool : movablePools_) {
    for (const Ref<MovableController>& car : pool->instances()) {
      // There is no SetActive call here, unlike for obstacles; the car's return rests on Disable.
      if (car && car->gameObject()->activeSelf()) car->Disable();
    }
  }
}

void LevelPoolHandler::ReturnEverythingToPool() {
  ReturnObstaclesToPool();
  ReturnMovablesToPool();
}

void LevelPoolHandler::ResetMovableSkinPools(bool withSpawn) {
  ReturnMovablesToPool();
  // The live list holds plain pointers, so it is emptied before the cars are destroyed. The pools
  // are then remade before SpawnCars takes from them, at full size and without the bounce.
  LevelObjectsSpawner::movables.clear();
  for (auto& pool : movablePools_) {
    for (const Ref<MovableController>& car : pool->instances()) {
      if (car) GameObject::Destroy(car->gameObject());
    }
  }
  InitMovablePools();
  if (withSpawn) LevelObjectsSpawner::SpawnCars(true);
}

void LevelPoolHandler::ResetObstaclesSkinPools(bool withSpawn) {
  ReturnObstaclesToPool();
  // Same order as for cars: empty the list, destroy, remake the pools, and only then spawn.
  LevelObjectsSpawner::obstacles.clear();
  for (auto& pool : obstaclePools_) {
    for (const Ref<ObstacleController>& obstacle : pool->instances()) {
      if (obstacle) GameObject::Destroy(obstacle->gameObject());
    }
  }
  InitObstaclePools();
  if (withSpawn) LevelObjectsSpawner::SpawnObstacles(true);
}

}  // namespace gridlot
