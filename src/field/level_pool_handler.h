#pragma once
// The object pools of the field: one per car kind and one per obstacle kind of the level
// database's catalogues. Instances are made by factories that the scene registers (they build
// the kind's model template of the selected skin); taking hands out a switched-off instance,
// making one only when none is free, and switches it on. A car is free again once it is
// switched off; obstacles are given back in bulk.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace gridlot {

class LevelDatabase;
class MovableController;
class MovableObject;
class Obstacle;
class ObstacleController;

template <class T, class Kind>
class KindPool {
 public:
  using Factory = std::function<T*(const Kind&)>;

  KindPool(const Kind* kind, Factory factory) : kind_(kind), factory_(std::move(factory)) {}

  const Kind* kind() const { return kind_; }
  // A switched-off instance, switched on; a new one when none is free.
  T* Take();
  // Makes instances until `count` exist, all switched off.
  void Prewarm(int count);
  const std::vector<Ref<T>>& instances() const { return instances_; }
  int FreeCount() const;

 private:
  T* Make();

  const Kind* kind_;
  Factory factory_;
  std::vector<Ref<T>> instances_;
};

class LevelPoolHandler final : public Component {
 public:
  using MovableFactory = std::function<MovableController*(const MovableObject&)>;
  using ObstacleFactory = std::function<ObstacleController*(const Obstacle&)>;

  static LevelPoolHandler* instance;

  // Set by the scene before InitPools.
  const LevelDatabase* levelDatabase = nullptr;
  MovableFactory movableFactory;
  ObstacleFactory obstacleFactory;

  void InitPools();
  KindPool<MovableController, MovableObject>* GetMovablePool(const MovableObject* kind);
  KindPool<ObstacleController, Obstacle>* GetObstaclePool(const Obstacle* kind);
  // Take from the kind's pool; null (logged) for a kind without a pool.
  MovableController* TakeMovable(const MovableObject* kind);
  ObstacleController* TakeObstacle(const Obstacle* kind);

  // Every pooled instance of the group is switched off (cars through Disable, so that a car
  // caught on its way out does not come back still leaving).
  void ReturnObstaclesToPool();
  void ReturnMovablesToPool();
  void ReturnEverythingToPool();
  // After a skin change: every instance of the group is destroyed and the pools are made again.
  void ResetMovableSkinPools(bool withSpawn);
  void ResetObstaclesSkinPools(bool withSpawn);

  void Awake() override;
  void OnDestroy() override;

 private:
  void InitMovablePools();
  void InitObstaclePools();

  std::vector<std::unique_ptr<KindPool<MovableController, MovableObject>>> movablePools_;
  std::vector<std::unique_ptr<KindPool<ObstacleController, Obstacle>>> obstaclePools_;
};

}  // namespace gridlot
