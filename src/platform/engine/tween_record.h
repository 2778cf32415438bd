#pragma once
// The tween manager's pooled record of one tween or sequence. Internal to the engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/tween_handle.h"

namespace gridlot {

class GameObject;

enum class TweenKind : uint8_t {
  Move,              // position (world or local)
  Rotate,            // Euler angles, each axis the short way (or by an offset when relative)
  RotateQuaternion,  // the shortest arc to a rotation
  Scale,             // local scale, the axes in axisMask
  Path,              // position along straight segments at constant speed
  Punch,             // local position, scale or Euler angles swinging about the start
  FloatValue,        // a float through a setter (value tweens) or getter and setter
  VectorValue,
  ColorValue,
  IntValue,          // rounded half-to-even each step
  Sequence,
  Callback,          // a sequence's callback entry
};

enum class TweenSpace : uint8_t { World, Local };
enum class PunchChannel : uint8_t { Position, Scale, Rotation };

inline constexpr uint32_t kNoRecord = 0xffffffffu;

struct SequenceEntry {
  TweenHandle child;   // empty for an interval
  double start = 0;    // seconds into the sequence's timeline
  double span = 0;     // the child's delay plus all its loops
  bool begun = false;  // the playhead has reached it in this loop
  bool ended = false;  // the playhead has passed its end in this loop
};

struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

struct TweenRecord {
  uint32_t index = 0;       // place in the manager's pool
  uint32_t generation = 0;  // 0 while free
  uint32_t parent = kNoRecord;
  TweenKind kind = TweenKind::FloatValue;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  TweenTime time = TweenTime::Scaled;
  TweenSpace space = TweenSpace::World;
  PunchChannel punchChannel = PunchChannel::Position;
  uint8_t axisMask = 7;  // bit 0 x, 1 y, 2 z
  bool alive = false;
  bool started = false;        // start values captured
  bool paused = false;
  bool completeFired = false;  // OnComplete ran for the current pass
  bool finished = false;       // completed and kept (auto-kill off)
  bool autoKill = true;
  bool relative = false;
  bool fromSet = false;
  bool hasLifetime = false;

  double duration = 0;  // one loop; for sequences the timeline
  double delay = 0;
  double elapsed = 0;   // seconds since the start, delay included
  int loops = 1;        // -1 forever
  int loopIndex = 0;    // loop reached at the last render

  Transform* transform = nullptr;
  const void* targetKey = nullptr;
  GameObject* owner = nullptr;  // whose destruction kills the tween
  std::weak_ptr<const void> lifetime;

  TweenValue start, end, given, from;
  int64_t intStart = 0, intEnd = 0, intFrom = 0;
  int vibrato = 10;
  float elasticity = 1;
  std::vector<Vector3> points;  // path: the start then the waypoints
  std::vector<float> pathLengths;        // path: distance from the start to each point

  std::vector<SequenceEntry> entries;
  double lastStart = 0;  // where Join places the next tween
  double playhead = 0;   // timeline position at the last render

  std::function<void()> onComplete, onUpdate, onKill, action;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<Vector3()> getVector;
  std::function<void(Vector3)> setVector;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;
  std::function<void(int)> setInt;
};

}  // namespace gridlot
