/*
 * Builds a small kind catalogue in memory, so that tests can place cars and obstacles without
 * reading asset files. Two local lambdas each fill one record and hand its ownership to the
 * catalogue.
 */
#pragma once
// A kind catalogue built in code, like the shipped one, for tests that read level text.
#include <memory>
#include <string>

#include "content/level_database.h"

namespace gridlot::testing_support {

inline LevelDatabase MakeTestKinds() {
  LevelDatabase kinds;
  auto car = [&](const char* name, int index, Vector2Int size, bool vip, bool ambulance, bool long_car) {
    auto kind = std::make_unique<MovableObject>();
    kind->name = name;
    kind->index = index;
    kind->size = size;
    kind->isVIP = vip;
    kind->isAmbulance = ambulance;
    kind->isLongCar = long_car;
    kinds.movableObjects.push_back(std::move(kind));
  };
  // Each car's index equals its place in the list, so both kinds of lookup agree. Tests rely on
  // the order and the counts, such as five cars and Robot1x1 at place 3, so reordering or adding
  // kinds changes their expected values.
  car("Car1x2", 0, {1, 2}, false, false, false);
  car("Car1x3", 1, {1, 3}, false, false, true);
  car("Bus2x3", 2, {2, 3}, false, false, true);
  car("VIP1x2", 3, {1, 2}, true, false, false);
  car("Ambulance1x2", 4, {1, 2}, false, true, false);
  auto obstacle = [&](const char* name, Vector2Int size, bool robot, bool arrow) {
    auto kind = std::make_unique<Obstacle>();
    kind->name = name;
    kind->size = size;
    kind->isRobot = robot;
    kind->isRedirectingArrow = arrow;
    kinds.obstacles.push_back(std::move(kind));
  };
  obstacle("Cone1x1", {1, 1}, false, false);
  obstacle("Barrier1x3", {1, 3}, false, false);
  obstacle("BollardGreen_3x1", {3, 1}, false, false);
  obstacle("Robot1x1", {1, 1}, true, false);
  obstacle("Arrow1x1", {1, 1}, false, true);
  return kinds;
}

}  // namespace gridlot::testing_support
