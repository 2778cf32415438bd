// Index: feature names, the kinds the generator needs, the candidate builder (obstacles, robot
// pens, arrows, bollards, cars), what makes a candidate fit its features, limits, the search
// over candidates.
#include "solver/level_generator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <sstream>
#include <vector>

#include "content/kind_names.h"
#include "solver/puzzle.h"
#include "solver/random_source.h"

namespace gridlot {

namespace {

struct FeatureName {
  const char* name;
  bool LevelFeatures::*member;
};
constexpr FeatureName kFeatureNames[] = {
    {"move", &LevelFeatures::moveLimit}, {"time", &LevelFeatures::timeLimit},
    {"ambulance", &LevelFeatures::ambulance}, {"vip", &LevelFeatures::vip},
    {"bollards", &LevelFeatures::bollards}, {"goal", &LevelFeatures::goalKind},
    {"robots", &LevelFeatures::robots}, {"arrows", &LevelFeatures::arrows},
    {"dark", &LevelFeatures::dark},
};

}  // namespace

std::string LevelFeatures::Names() const {
  std::string names;
  for (const FeatureName& feature : kFeatureNames)
    if (this->*feature.member) names += (names.empty() ? "" : ",") + std::string(feature.name);
  return names.empty() ? "plain" : names;
}

Result<LevelFeatures> LevelFeatures::Parse(const std::string& names) {
  LevelFeatures features;
  std::stringstream stream(names);
  std::string word;
  while (std::getline(stream, word, ',')) {
    if (word.empty() || word == "plain") continue;
    bool known = false;
    for (const FeatureName& feature : kFeatureNames) {
      if (word == feature.name) {
        features.*feature.member = true;
        known = true;
      }
    }
    if (!known) {
      return Failure{"unknown feature \"" + word + "\" (known: move, time, ambulance, vip, bollards, goal, robots, "
                                                   "arrows, dark)"};
    }
  }
  return features;
}

namespace {

struct GeneratorKinds {
  const MovableObject* car = nullptr;
  const MovableObject* longCar = nullptr;
  const MovableObject* bus = nullptr;
  const MovableObject* vip = nullptr;
  const MovableObject* ambulance = nullptr;
  const Obstacle* cone = nullptr;
  const Obstacle* barrier = nullptr;
  const Obstacle* green = nullptr;
  const Obstacle* red = nullptr;
  const Obstacle* robot = nullptr;
  const Obstacle* arrow = nullptr;

  static Result<GeneratorKinds> From(const LevelDatabase& kinds) {
    GeneratorKinds found;
    std::string missing;
    auto car = [&](const char* name) {
      const MovableObject* kind = kinds.FindMovableObject(name);
      if (!kind) missing += std::string(missing.empty() ? "" : ", ") + name;
      return kind;
    };
    auto obstacle = [&](const char* name) {
      const Obstacle* kind = kinds.FindObstacle(name);
      if (!kind) missing += std::string(missing.empty() ? "" : ", ") + name;
      return kind;
    };
    found.car = car(kind_name::kCar1x2);
    found.longCar = car(kind_name::kCar1x3);
    found.bus = car(kind_name::kBus2x3);
    found.vip = car(kind_name::kVip1x2);
    found.ambulance = car(kind_name::kAmbulance1x2);
    found.cone = obstacle(kind_name::kCone1x1);
    found.barrier = obstacle(kind_name::kBarrier1x3);
    found.green = obstacle(kind_name::kBollardGreen3x1);
    found.red = obstacle(kind_name::kBollardRed3x1);
    found.robot = obstacle(kind_name::kRobot1x1);
    found.arrow = obstacle(kind_name::kArrow1x1);
    if (!missing.empty()) return Failure{"the generator needs the kinds " + missing};
    return found;
  }
};

// The anchor (front-left corner) of an object covering `rect` at `angle`.
Vector2Int AnchorFor(const CellRect& rect, int angle) {
  switch (angle) {
    case 90: return {rect.x1, rect.y0};
    case 180: return {rect.x1, rect.y1};
    case 270: return {rect.x0, rect.y1};
    default: return {rect.x0, rect.y0};
  }
}

// A rectangle of `along` cells on one axis and `across` on the other.
CellRect RectAt(int x, int y, bool vertical, int along, int across) {
  return vertical ? CellRect{x, y, x + across - 1, y + along - 1} : CellRect{x, y, x + along - 1, y + across - 1};
}

// kLane: a cell that a pinwheel's cars drive through to leave; cars may stand on it, walls not.
enum Cell : uint8_t { kFree = 0, kTaken = 1, kForbidden = 2, kBollardCell = 3, kLane = 4 };

class CandidateBuilder {
 public:
  CandidateBuilder(const GeneratorKinds& kinds, const GeneratorRequest& request, RandomSource& random)
      : kinds_(kinds), request_(request), random_(random), size_(request.size) {
    level_.size = size_;
    cells_.assign(size_t(size_.x * size_.y), kFree);
    walls_.assign(cells_.size(), 0);
  }

  std::optional<Level> Build() {
    const LevelFeatures& features = request_.features;
    if (features.robots) {
      const int pens = size_.x * size_.y >= 120 && random_.Chance(0.4) ? 2 : 1;
      for (int i = 0; i < pens; ++i) PlaceRobotPen();
      if (level_.obstacles.empty()) return std::nullopt;
    }
    if (features.arrows) {
      const int arrows = random_.Between(1, size_.x * size_.y >= 120 ? 3 : 2);
      for (int i = 0; i < arrows; ++i) PlaceArrow();
    }
    // Rings take four cars each: leave enough for the special cars and what stands around them.
    const int reserved = 2 + (features.vip ? 3 : 0) + (features.goalKind ? 6 : 0) + (features.ambulance ? 2 : 0);
    const int pinwheels = std::min(request_.pinwheels, std::max(0, (request_.cars - reserved) / 5));
    for (int i = 0; i < pinwheels; ++i) PlacePinwheel();
    int walls = request_.walls;
    if (walls < 0) {
      const double share = 0.008 + 0.02 * request_.progress;
      walls = int(std::round(size_.x * size_.y * share * (0.5 + random_.Unit())));
    }
    for (int i = 0; i < walls; ++i) PlaceWall();
    if (!PlaceCars()) return std::nullopt;
    if (features.bollards) {
      const int bars = random_.Between(1, size_.x * size_.y >= 120 ? 3 : 2);
      int placed = 0;
      for (int i = 0; i < bars; ++i) placed += PlaceBollards(placed);
      if (placed == 0) return std::nullopt;
    }
    level_.darkMode = features.dark;
    return level_;
  }

 private:
  uint8_t& At(int x, int y) { return cells_[size_t(y * size_.x + x)]; }
  bool Inside(const CellRect& rect) const { return rect.x0 >= 0 && rect.y0 >= 0 && rect.x1 < size_.x && rect.y1 < size_.y; }
  bool AllFree(const CellRect& rect) {
    if (!Inside(rect)) return false;
    for (int y = rect.y0; y <= rect.y1; ++y)
      for (int x = rect.x0; x <= rect.x1; ++x)
        if (At(x, y) != kFree) return false;
    return true;
  }
  bool CarFits(const CellRect& rect) {
    if (!Inside(rect)) return false;
    for (int y = rect.y0; y <= rect.y1; ++y)
      for (int x = rect.x0; x <= rect.x1; ++x)
        if (At(x, y) != kFree && At(x, y) != kLane) return false;
    return true;
  }
  void Mark(const CellRect& rect, Cell value) {
    for (int y = rect.y0; y <= rect.y1; ++y)
      for (int x = rect.x0; x <= rect.x1; ++x) At(x, y) = value;
  }
  void AddObstacle(const Obstacle* kind, const CellRect& rect, int angle, Cell value) {
    level_.obstacles.push_back({kind, AnchorFor(rect, angle), angle});
    Mark(rect, value);
    if (value == kTaken)
      for (int y = rect.y0; y <= rect.y1; ++y)
        for (int x = rect.x0; x <= rect.x1; ++x) walls_[size_t(y * size_.x + x)] = 1;
  }

  void PlaceWall() {
    for (int tries = 0; tries < 30; ++tries) {
      const bool barrier = std::min(size_.x, size_.y) >= 7 && random_.Chance(0.25);
      const bool vertical = random_.Chance(0.5);
      const int along = barrier ? 3 : 1;
      const CellRect rect = RectAt(random_.Between(0, size_.x - 1), random_.Between(0, size_.y - 1), vertical, along, 1);
      if (!AllFree(rect)) continue;
      // Barrier1x3 is 1 wide and 3 long: heading 0 lies north-south, 90 east-west.
      AddObstacle(barrier ? kinds_.barrier : kinds_.cone, rect, barrier ? (vertical ? 0 : 90) : 0, kTaken);
      return;
    }
  }

  // A walkway of 3 to 5 cells away from the lot's edge, closed by a cone at each end.
  void PlaceRobotPen() {
    for (int tries = 0; tries < 40; ++tries) {
      const bool vertical = random_.Chance(0.5);
      const int along = vertical ? size_.y : size_.x;
      const int across = vertical ? size_.x : size_.y;
      if (along < 5 || across < 3) return;
      const int length = random_.Between(3, std::min(5, along - 2));
      const int start = random_.Between(0, along - length - 2);
      const int line = random_.Between(1, across - 2);
      const CellRect pen = vertical ? CellRect{line, start, line, start + length + 1}
                                    : CellRect{start, line, start + length + 1, line};
      if (!AllFree(pen)) continue;
      const CellRect walkway = vertical ? CellRect{line, start + 1, line, start + length}
                                        : CellRect{start + 1, line, start + length, line};
      const CellRect first = vertical ? CellRect{line, start, line, start} : CellRect{start, line, start, line};
      const CellRect last = vertical ? CellRect{line, start + length + 1, line, start + length + 1}
                                     : CellRect{start + length + 1, line, start + length + 1, line};
      AddObstacle(kinds_.cone, first, 0, kTaken);
      AddObstacle(kinds_.cone, last, 0, kTaken);
      Mark(walkway, kForbidden);
      const int at = random_.Between(0, length - 1);
      const CellRect body = vertical ? CellRect{line, start + 1 + at, line, start + 1 + at}
                                     : CellRect{start + 1 + at, line, start + 1 + at, line};
      const int heading = vertical ? (random_.Chance(0.5) ? 0 : 180) : (random_.Chance(0.5) ? 90 : 270);
      level_.obstacles.push_back({kinds_.robot, AnchorFor(body, heading), heading});
      return;
    }
  }

  void PlaceArrow() {
    for (int tries = 0; tries < 40; ++tries) {
      const CellRect cell = RectAt(random_.Between(1, size_.x - 2), random_.Between(1, size_.y - 2), true, 1, 1);
      if (!AllFree(cell)) continue;
      AddObstacle(kinds_.arrow, cell, 90 * random_.Between(0, 3), kForbidden);
      return;
    }
  }

  // A row of three bollards across the way out of a car, one to three cells from it; the
  // first row is green.
  bool PlaceBollards(int index) {
    if (carRects_.empty()) return false;
    for (int tries = 0; tries < 60; ++tries) {
      const auto& [rect, vertical] = carRects_[size_t(random_.Between(0, int(carRects_.size()) - 1))];
      const int side = random_.Between(0, 1);
      const int distance = random_.Between(1, 3);
      int cx = 0, cy = 0;
      if (vertical) {
        cy = side == 0 ? rect.y0 - distance : rect.y1 + distance;
        cx = random_.Between(rect.x0, rect.x1);
      } else {
        cx = side == 0 ? rect.x0 - distance : rect.x1 + distance;
        cy = random_.Between(rect.y0, rect.y1);
      }
      // The bar lies across the car's axis and covers (cx, cy).
      const int shift = random_.Between(0, 2);
      const CellRect bar = vertical ? RectAt(cx - shift, cy, false, 3, 1) : RectAt(cx, cy - shift, true, 3, 1);
      if (!AllFree(bar)) continue;
      const bool green = index == 0 || random_.Chance(0.5);
      // BollardGreen_3x1 is 3 wide and 1 long: heading 0 lies east-west, 90 north-south.
      AddObstacle(green ? kinds_.green : kinds_.red, bar, vertical ? 0 : 90, kBollardCell);
      return true;
    }
    return false;
  }

  // Whether a car covering `rect` on its axis has a lane to the edge free of cars, walls,
  // walkways and arrows (bollards may be down).
  bool HasWayOut(const CellRect& rect, bool vertical) {
    for (int sign : {-1, 1}) {
      CellRect lane;
      if (vertical)
        lane = sign < 0 ? CellRect{rect.x0, 0, rect.x1, rect.y0 - 1} : CellRect{rect.x0, rect.y1 + 1, rect.x1, size_.y - 1};
      else
        lane = sign < 0 ? CellRect{0, rect.y0, rect.x0 - 1, rect.y1} : CellRect{rect.x1 + 1, rect.y0, size_.x - 1, rect.y1};
      bool clear = true;
      for (int y = lane.y0; y <= lane.y1 && clear; ++y)
        for (int x = lane.x0; x <= lane.x1 && clear; ++x) clear = At(x, y) == kFree || At(x, y) == kBollardCell || At(x, y) == kLane;
      if (clear) return true;
    }
    return false;
  }

  // Four cars in a ring, each with a cone behind it and the next car in its way out: no car
  // can leave until one of them slides short of its neighbour (a swipe that frees no car),
  // after which they leave one by one. Built in a local frame, turned and mirrored at random.
  bool PlacePinwheel() {
    const MovableObject* by_length[4] = {nullptr, nullptr, kinds_.car, kinds_.longCar};
    for (int tries = 0; tries < 40; ++tries) {
      const int l_h = random_.Between(2, 3), l_v = random_.Between(2, 3), gap = random_.Between(1, 2);
      const int g_x = l_v == 2 ? random_.Between(0, 1) : 0, g_v = random_.Between(0, 1);
      const int l_w = l_v + g_x;
      const int y0 = 1 + g_v, x_v = 1 + l_h + gap;
      const int l_x = random_.Between(2, std::min(3, x_v - 1)), y_x = y0 + l_v + g_x;
      struct LocalCar {
        CellRect rect;
        bool vertical;
        int length;
      };
      const LocalCar cars[4] = {
          {{1, y0, l_h, y0}, false, l_h},                // H: its way right meets V
          {{x_v, y0, x_v, y0 + l_v - 1}, true, l_v},     // V: its way down meets X
          {{x_v - l_x + 1, y_x, x_v, y_x}, false, l_x},  // X: its way left meets W
          {{1, y0 + 1, 1, y0 + l_w}, true, l_w},         // W: its way up meets H
      };
      const Vector2Int cones[4] = {{0, y0}, {x_v, 0}, {x_v + 1, y_x}, {1, y0 + l_w + 1}};
      // Where each car drives out once its turn comes: (start cell, step).
      const std::pair<Vector2Int, Vector2Int> ways[4] = {{{l_h + 1, y0}, {1, 0}},
                                                         {{x_v, y0 + l_v}, {0, 1}},
                                                         {{x_v - l_x, y_x}, {-1, 0}},
                                                         {{1, y0}, {0, -1}}};
      const int width = x_v + 2, height = y0 + l_w + 2;
      const int turn = random_.Between(0, 3);
      const bool mirror = random_.Chance(0.5);
      const int turned_width = turn % 2 ? height : width, turned_height = turn % 2 ? width : height;
      if (turned_width > size_.x || turned_height > size_.y) continue;
      const Vector2Int offset{random_.Between(0, size_.x - turned_width), random_.Between(0, size_.y - turned_height)};
      auto place = [&](Vector2Int cell) {
        if (mirror) cell.x = width - 1 - cell.x;
        int w = width, h = height;
        for (int i = 0; i < turn; ++i) {
          cell = {h - 1 - cell.y, cell.x};  // a quarter turn clockwise
          std::swap(w, h);
        }
        return cell + offset;
      };
      auto place_rect = [&](const CellRect& rect) {
        const Vector2Int a = place({rect.x0, rect.y0}), b = place({rect.x1, rect.y1});
        return CellRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      };
      bool fits = true;
      for (const LocalCar& car : cars) fits = fits && AllFree(place_rect(car.rect));
      for (Vector2Int cone : cones) fits = fits && AllFree(place_rect({cone.x, cone.y, cone.x, cone.y}));
      // The ways out must reach the edge without a wall (cars may come and go there).
      std::vector<Vector2Int> lane_cells;
      for (const auto& [start, step] : ways) {
        const Vector2Int from = place(start), next = place(start + step);
        const Vector2Int direction = next - from;
        for (Vector2Int cell = from; fits && cell.x >= 0 && cell.y >= 0 && cell.x < size_.x && cell.y < size_.y;
             cell += direction) {
          const uint8_t value = At(cell.x, cell.y);
          const bool own_cell = [&] {
            for (const LocalCar& car : cars)
              if (place_rect(car.rect).Contains(cell)) return true;
            return false;
          }();
          if (!own_cell && value != kFree && value != kLane) fits = false;
          for (Vector2Int cone : cones)
            if (place(cone) == cell) fits = false;
          lane_cells.push_back(cell);
        }
      }
      if (!fits) continue;
      for (Vector2Int cone : cones) AddObstacle(kinds_.cone, place_rect({cone.x, cone.y, cone.x, cone.y}), 0, kTaken);
      for (Vector2Int cell : lane_cells)
        if (At(cell.x, cell.y) == kFree) At(cell.x, cell.y) = kLane;
      for (const LocalCar& car : cars) {
        const bool vertical = turn % 2 ? !car.vertical : car.vertical;
        AddCar(by_length[car.length], place_rect(car.rect), vertical);
      }
      return true;
    }
    return false;
  }

  // Whether the car covering `rect` has a lane (either way) whose cells are all `clear`.
  int WalledSides(const CellRect& rect, bool vertical) {
    int walled = 0;
    for (const CellRect& lane : Lanes(rect, vertical)) {
      bool wall = false;
      for (int y = lane.y0; y <= lane.y1 && !wall; ++y)
        for (int x = lane.x0; x <= lane.x1 && !wall; ++x) wall = At(x, y) == kForbidden || IsWall(x, y);
      walled += wall;
    }
    return walled;
  }
  std::array<CellRect, 2> Lanes(const CellRect& rect, bool vertical) const {
    if (vertical) return {CellRect{rect.x0, 0, rect.x1, rect.y0 - 1}, CellRect{rect.x0, rect.y1 + 1, rect.x1, size_.y - 1}};
    return {CellRect{0, rect.y0, rect.x0 - 1, rect.y1}, CellRect{rect.x1 + 1, rect.y0, size_.x - 1, rect.y1}};
  }
  bool IsWall(int x, int y) const { return walls_[size_t(y * size_.x + x)] != 0; }

  void AddCar(const MovableObject* kind, const CellRect& rect, bool vertical) {
    const int angle = vertical ? (random_.Chance(0.5) ? 0 : 180) : (random_.Chance(0.5) ? 90 : 270);
    level_.movableObjects.push_back({kind, AnchorFor(rect, angle), angle});
    carRects_.push_back({rect, vertical});
    Mark(rect, kTaken);
  }

  // A car with a way out when it is placed: leaving in the reverse order of placement works.
  bool PlaceFreeCar(const MovableObject* kind) {
    const double vertical_share = double(size_.y) / double(size_.x + size_.y);
    for (int tries = 0; tries < 80; ++tries) {
      const bool vertical = random_.Chance(vertical_share);
      const int along = kind->size.y, across = kind->size.x;
      const int max_x = size_.x - (vertical ? across : along);
      const int max_y = size_.y - (vertical ? along : across);
      if (max_x < 0 || max_y < 0) continue;
      const CellRect rect = RectAt(random_.Between(0, max_x), random_.Between(0, max_y), vertical, along, across);
      if (!CarFits(rect) || !HasWayOut(rect, vertical)) continue;
      AddCar(kind, rect, vertical);
      return true;
    }
    return false;
  }

  // A car with a way out of its own, across the lane on `side` of the car at `rect`, one to
  // three cells from it.
  bool PlaceBlocker(const CellRect& rect, bool vertical, int side) {
    const CellRect lane = Lanes(rect, vertical)[size_t(side)];
    if (lane.Empty()) return false;
    for (int tries = 0; tries < 30; ++tries) {
      const int distance = random_.Between(1, 3);
      int cx = 0, cy = 0;
      if (vertical) {
        cy = side == 0 ? rect.y0 - distance : rect.y1 + distance;
        cx = random_.Between(rect.x0, rect.x1);
      } else {
        cx = side == 0 ? rect.x0 - distance : rect.x1 + distance;
        cy = random_.Between(rect.y0, rect.y1);
      }
      if (!lane.Contains({cx, cy})) continue;
      const MovableObject* kind = random_.Chance(0.7) ? kinds_.car : kinds_.longCar;
      const bool across = !vertical;
      const int along = kind->size.y;
      const int back = random_.Between(0, along - 1);
      const CellRect blocker = across ? RectAt(cx, cy - back, true, along, 1) : RectAt(cx - back, cy, false, along, 1);
      if (!CarFits(blocker) || !HasWayOut(blocker, across)) continue;
      AddCar(kind, blocker, across);
      return true;
    }
    return false;
  }

  // A twist: a car across the way out of an earlier car, itself held by cars on both sides,
  // so that one of them may first have to make room by a swipe that frees no car.
  bool PlaceTwistCar(const MovableObject* kind) {
    if (carRects_.empty()) return false;
    for (int tries = 0; tries < 60; ++tries) {
      const auto& [blocked, blockedVertical] = carRects_[size_t(random_.Between(0, int(carRects_.size()) - 1))];
      const std::array<CellRect, 2> lanes = Lanes(blocked, blockedVertical);
      const CellRect& lane = lanes[size_t(random_.Between(0, 1))];
      if (lane.Empty()) continue;
      const int cx = random_.Between(lane.x0, lane.x1), cy = random_.Between(lane.y0, lane.y1);
      const bool vertical = !blockedVertical;
      const int along = kind->size.y, across = kind->size.x;
      const int back = random_.Between(0, along - 1);
      const CellRect rect = vertical ? RectAt(cx - random_.Between(0, across - 1), cy - back, true, along, across)
                                     : RectAt(cx - back, cy - random_.Between(0, across - 1), false, along, across);
      if (!CarFits(rect) || HasWayOut(rect, vertical) || WalledSides(rect, vertical) == 2) continue;
      AddCar(kind, rect, vertical);
      return true;
    }
    return false;
  }

  bool PlaceCars() {
    const LevelFeatures& features = request_.features;
    std::vector<const MovableObject*> order;
    if (features.vip) order.push_back(kinds_.vip);
    if (features.ambulance) {
      order.push_back(kinds_.ambulance);
      if (request_.cars >= 20 && random_.Chance(0.4)) order.push_back(kinds_.ambulance);
    }
    const bool roomy = std::min(size_.x, size_.y) >= 7;
    if (features.goalKind && !features.vip) {
      goalKind_ = roomy && random_.Chance(0.35) ? kinds_.bus : kinds_.longCar;
      goalCount_ = std::clamp(request_.cars / 4, 2, 5);
      for (int i = 0; i < goalCount_ + random_.Between(1, 2); ++i) order.push_back(goalKind_);
    }
    const int already_placed = int(level_.movableObjects.size());  // the pinwheels' cars
    while (int(order.size()) + already_placed < request_.cars) {
      const double draw = random_.Unit();
      const double long_share = 0.15 + 0.15 * request_.progress;
      const double bus_share = roomy ? 0.05 + 0.1 * request_.progress : 0;
      order.push_back(draw < bus_share ? kinds_.bus : draw < bus_share + long_share ? kinds_.longCar : kinds_.car);
    }
    int placed = 0;
    for (size_t i = 0; i < order.size() && already_placed + placed < request_.cars; ++i) {
      const bool special = order[i] == kinds_.vip || order[i] == kinds_.ambulance || order[i] == goalKind_;
      // The first few cars (the special ones among them) always get a way out when placed.
      const bool twist = i >= 3 && !special && random_.Chance(request_.twist);
      if ((twist && PlaceTwistCar(order[i])) || PlaceFreeCar(order[i])) {
        ++placed;
      } else if (special) {
        return false;
      }
      // A special car gets cars across its ways out, so that freeing it takes some doing.
      if (special) {
        const auto [rect, vertical] = carRects_.back();
        for (int side = 0; side < 2 && already_placed + placed < request_.cars; ++side)
          if ((order[i] == goalKind_ || random_.Chance(0.85)) && PlaceBlocker(rect, vertical, side)) ++placed;
      }
    }
    if (already_placed + placed < int(std::ceil(request_.cars * 0.9))) return false;
    if (goalKind_) {
      level_.specificCarTypeIndex = goalKind_->index;
      level_.specificCarTypeCount = goalCount_;
    }
    return true;
  }

  const GeneratorKinds& kinds_;
  const GeneratorRequest& request_;
  RandomSource& random_;
  Vector2Int size_;
  Level level_;
  std::vector<uint8_t> cells_;
  std::vector<uint8_t> walls_;  // cones, barriers and pen ends
  std::vector<std::pair<CellRect, bool>> carRects_;  // placed cars: cells, lies north-south
  const MovableObject* goalKind_ = nullptr;
  int goalCount_ = 0;
};

// How many swipes of the plan drive over, or tap against, a cell with one of `flags`.
int SwipesTouching(const Puzzle& puzzle, const FullSolveResult& solved, uint8_t flags) {
  std::vector<uint8_t> codes = puzzle.StartCodes();
  LotBits grid;
  int touching = 0;
  for (size_t step = 0; step < solved.planCars.size(); ++step) {
    const int car = solved.planCars[step];
    const PuzzleCar& c = puzzle.cars[size_t(car)];
    const int64_t move = int64_t(puzzle.startTurn) + int64_t(step);
    puzzle.Occupancy(codes.data(), move, grid);
    const Slide slide = puzzle.SlideCar(codes.data(), grid, car, solved.plan[step].direction, move);
    const int from = c.ShiftOf(codes[size_t(car)]);
    const int sign = solved.plan[step].direction == c.Forward() ? 1 : -1;
    const int to = slide.kind == Slide::Kind::Left ? (sign > 0 ? c.maxShift : c.minShift)
                                                    : slide.shift + sign;  // one beyond: the line it met
    const CellRect a = c.RectAt(from), b = c.RectAt(std::clamp(to, c.minShift, c.maxShift));
    const CellRect swept{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    bool hit = false;
    for (int y = swept.y0; y <= swept.y1 && !hit; ++y)
      for (int x = swept.x0; x <= swept.x1 && !hit; ++x) hit = (puzzle.Flags(x, y) & flags) != 0;
    touching += hit;
    if (slide.kind == Slide::Kind::Left) codes[size_t(car)] = kGone;
    if (slide.kind == Slide::Kind::Moved) codes[size_t(car)] = uint8_t(c.CodeOf(slide.shift));
  }
  return touching;
}

// Some car's lane at the start crosses a cell with one of `flags`.
bool LaneCrosses(const Puzzle& puzzle, uint8_t flags) {
  for (size_t car = 0; car < puzzle.cars.size(); ++car) {
    const PuzzleCar& c = puzzle.cars[car];
    for (Direction direction : {c.Backward(), c.Forward()}) {
      const CellRect lane = puzzle.LaneRect(int(car), 0, direction);
      for (int y = lane.y0; y <= lane.y1; ++y)
        for (int x = lane.x0; x <= lane.x1; ++x)
          if (puzzle.Flags(x, y) & flags) return true;
    }
  }
  return false;
}

// Whether the proven candidate shows its features: a VIP that must wait, bollards that some
// swipe meets, robots and arrows in some car's lane, a goal that needs more than its count.
bool ShowsFeatures(const Puzzle& puzzle, const FullSolveResult& solved, const LevelFeatures& features) {
  if (features.vip && (solved.swipes < 2 || solved.swipes >= int(puzzle.cars.size()))) return false;
  if (features.goalKind && puzzle.goal == PuzzleGoal::FreeKindCount && solved.swipes <= puzzle.goalCount) return false;
  if (features.bollards && SwipesTouching(puzzle, solved, kCellGreen | kCellRed) == 0) return false;
  if ((features.robots || features.arrows) && !LaneCrosses(puzzle, kCellHazard)) return false;
  return true;
}

int MoveSlack(const GeneratorRequest& request) {
  if (request.moveSlack >= 0) return request.moveSlack;
  return int(std::lround(5.0 - 4.0 * std::clamp(request.progress, 0.0, 1.0)));
}

FullSolveResult SolveLevel(const Level& level, bool honour_limits, size_t budget) {
  Result<Puzzle> puzzle = Puzzle::FromLevel(level, 0, {honour_limits, true});
  if (!puzzle) return {};
  FullSolveOptions options;
  options.stateBudget = budget;
  return SolveFully(puzzle.Value(), options);
}

// Sets the move, ambulance and time limits of a proven level from its optimum, and returns an
// optimal plan that keeps them (the limits never go below what that plan needs).
FullSolveResult SetLimits(Level& level, const FullSolveResult& solved, const GeneratorRequest& request) {
  const LevelFeatures& features = request.features;
  const int optimum = solved.swipes;
  const double progress = std::clamp(request.progress, 0.0, 1.0);
  FullSolveResult plan = solved;
  if (features.ambulance) {
    Result<Puzzle> puzzle = Puzzle::FromLevel(level, 0, {false, true});
    int ambulances = 0;
    for (const PuzzleCar& car : puzzle.Value().cars) ambulances += car.isAmbulance;
    Result<PlanReplay> replay = ReplayPlan(puzzle.Value(), solved.plan);
    // An ambulance still on the lot when the goal is reached must last the whole plan.
    int deadline = replay && replay.Value().lastAmbulanceStep > 0 ? replay.Value().lastAmbulanceStep : optimum;
    // The earliest deadline that an optimal plan can still meet.
    for (int trial = std::max(1, ambulances); trial < deadline; ++trial) {
      Level limited = level;
      limited.maximumMove = optimum;
      limited.maximumAmbulanceMove = trial;
      FullSolveResult result = SolveLevel(limited, true, request.stateBudget);
      if (result.solvable == Solvability::Solvable) {
        deadline = trial;
        plan = std::move(result);
        break;
      }
      if (result.solvable == Solvability::Unknown) break;
    }
    level.maximumAmbulanceMove = deadline + int(std::lround(2.0 * (1.0 - progress)));
  }
  if (features.moveLimit) level.maximumMove = optimum + MoveSlack(request);
  if (features.timeLimit) {
    const double per_swipe = (6.0 - 3.0 * progress) + (features.bollards ? 2.0 : 0.0);
    const int seconds = int(std::ceil((15.0 + per_swipe * optimum) / 5.0)) * 5;
    level.time = seconds;
  }
  return plan;
}

}  // namespace

Result<GeneratedLevel> ProveLevel(const Level& level, size_t state_budget) {
  Result<Puzzle> puzzle = Puzzle::FromLevel(level, 0, {true, true});
  if (!puzzle) return Failure{puzzle.ErrorMessage()};
  FullSolveOptions options;
  options.stateBudget = state_budget;
  GeneratedLevel proven;
  proven.level = level;
  proven.solution = SolveFully(puzzle.Value(), options);
  if (proven.solution.solvable != Solvability::Solvable) {
    return Failure{(level.name.empty() ? std::string("level") : level.name) + ": not proven solvable (" +
                   std::string(SolvabilityName(proven.solution.solvable)) + ")"};
  }
  proven.rating = RateLevel(puzzle.Value(), proven.solution);
  proven.candidatesTried = 1;
  return proven;
}

Result<Level> BuildCandidateLevel(const LevelDatabase& kinds_database, const GeneratorRequest& request) {
  Result<GeneratorKinds> kinds = GeneratorKinds::From(kinds_database);
  if (!kinds) return Failure{kinds.ErrorMessage()};
  RandomSource random(RandomSource::Derive(request.seed, 0x63616E64));
  CandidateBuilder builder(kinds.Value(), request, random);
  std::optional<Level> candidate = builder.Build();
  if (!candidate) return Failure{"the cars did not fit"};
  return std::move(*candidate);
}

Result<GeneratedLevel> GenerateLevel(const LevelDatabase& kinds_database, const GeneratorRequest& request) {
  Result<GeneratorKinds> kinds = GeneratorKinds::From(kinds_database);
  if (!kinds) return Failure{kinds.ErrorMessage()};
  if (request.size.x < 3 || request.size.y < 3 || request.size.x > 30 || request.size.y > 30)
    return Failure{"the generator makes lots of 3 to 30 cells a side"};
  if (request.cars < 1 || request.cars * 2 > request.size.x * request.size.y * 3 / 4)
    return Failure{"the lot cannot hold " + std::to_string(request.cars) + " cars"};
  LevelFeatures features = request.features;
  if (features.vip) features.goalKind = false;  // a VIP level is won by the VIP alone
  GeneratorRequest effective = request;
  effective.features = features;

  RandomSource random(RandomSource::Derive(request.seed, 0x6C6576656C));
  std::optional<GeneratedLevel> best;
  double best_distance = 1e18;
  int tried = 0;
  for (int attempt = 0; attempt < std::max(1, request.attempts) * 4 && tried < std::max(1, request.attempts); ++attempt) {
    CandidateBuilder builder(kinds.Value(), effective, random);
    std::optional<Level> candidate = builder.Build();
    if (!candidate) continue;
    ++tried;
    Result<Puzzle> puzzle = Puzzle::FromLevel(*candidate, 0, {false, true});
    if (!puzzle) continue;
    FullSolveOptions options;
    options.stateBudget = request.stateBudget;
    FullSolveResult solved = SolveFully(puzzle.Value(), options);
    if (solved.solvable != Solvability::Solvable) continue;
    if (!ShowsFeatures(puzzle.Value(), solved, features)) continue;
    const DifficultyRating rating = RateLevel(puzzle.Value(), solved);
    const double distance = request.targetScore > 0 ? std::fabs(rating.score - request.targetScore) : -rating.score;
    if (distance < best_distance) {
      best_distance = distance;
      best = GeneratedLevel{std::move(*candidate), std::move(solved), rating, 0};
    }
    if (request.targetScore > 0 && distance < 1.0) break;
  }
  if (!best) {
    return Failure{"no proven level of " + std::to_string(request.size.x) + " x " + std::to_string(request.size.y) +
                   " with " + std::to_string(request.cars) + " cars (" + features.Names() + ") in " +
                   std::to_string(tried) + " candidates"};
  }
  best->candidatesTried = tried;
  // No plan under limits beats the optimum without them, so a plan of that length that keeps
  // the limits is optimal under them.
  FullSolveResult limited = SetLimits(best->level, best->solution, effective);
  Result<Puzzle> final = Puzzle::FromLevel(best->level, 0, {true, true});
  Result<PlanReplay> replay = ReplayPlan(final.Value(), limited.plan);
  if (!replay || !replay.Value().reachesGoal || limited.swipes != best->solution.swipes) {
    return Failure{"the limits of a generated level do not hold for its plan (" + features.Names() + ")"};
  }
  best->solution = std::move(limited);
  return std::move(*best);
}

}  // namespace gridlot
