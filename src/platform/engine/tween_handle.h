#pragma once
// A value handle to a tween or sequence: an index and a generation. It stays safe to use
// after the tween has ended: every call on an ended tween does nothing and the queries
// report it as inactive. Setters return the handle so options chain:
//   Tween::Scale(t, 1.0f, 0.35f).SetEase(Ease::OutBack).OnComplete([] { ... });
// Options that shape the timing (delay, loops, From, relative) only take effect before
// the tween has begun; changing them later is logged and ignored.
#include <cstdint>
#include <functional>

#include "platform/engine/easing.h"
#include "platform/engine/math.h"

namespace gridlot {

class Object;
class Transform;

enum class LoopType : uint8_t {
  Restart,  // every loop plays from the start value to the end value
  Yoyo,     // loops alternate direction; an even loop count ends exactly at the start value
};

enum class TweenTime : uint8_t {
  Scaled,    // game time: follows the time scale (the default)
  Unscaled,  // real time: keeps running when the time scale is 0
};

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(uint32_t index_, uint32_t generation_) : index(index_), generation(generation_) {}

  // Running, paused or (with SetAutoKill(false)) completed and kept: not yet killed.
  bool IsActive() const;
  // Active, not paused, not completed.
  bool IsPlaying() const;
  // Only observable on a tween kept with SetAutoKill(false).
  bool IsComplete() const;
  // Seconds of one loop (sequences: of their whole timeline); 0 for an ended tween.
  float Duration() const;

  // Ends the tween where it stands; with `complete` it first jumps to its end value and
  // runs OnComplete. OnKill runs in both cases.
  void Kill(bool complete = false) const;
  // Jumps to the end value (of the last loop; of the current loop when looping forever),
  // runs OnComplete, then ends the tween unless it is kept with SetAutoKill(false).
  void Complete() const;
  void Pause() const;
  void Play() const;
  // Back to the start value and playing again from the beginning, delay included.
  void Restart() const;

  TweenHandle& SetEase(Ease ease);                // tweens default to OutQuad, sequences to Linear
  TweenHandle& SetDelay(float seconds);           // before the first step, once (not per loop)
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // total plays; -1 forever
  TweenHandle& SetUpdate(TweenTime time);
  TweenHandle& SetAutoKill(bool auto_kill);       // false keeps a completed tween for Restart
  TweenHandle& SetRelative(bool relative = true); // the end value is an offset from the start
  TweenHandle& OnComplete(std::function<void()> action);  // once, after the final value is set
  TweenHandle& OnUpdate(std::function<void()> action);    // after every step's value is set
  TweenHandle& OnKill(std::function<void()> action);      // when it ends for any reason;
                                                           // the target may already be gone
  // Kill-by-target key. A tween on a dead target stops without touching it; a game object
  // (or a component's object) being destroyed kills its tweens.
  TweenHandle& SetTarget(Object* target);
  TweenHandle& SetTarget(Transform* target);
  TweenHandle& SetTargetKey(const void* key);  // any other key (a material); no lifetime check

  // Start from this value instead of the current one; the target takes it at once.
  TweenHandle& From(float value);
  TweenHandle& From(int value);
  TweenHandle& From(Vector3 value);  // positions, scales, Euler angles
  TweenHandle& From(Quaternion value);
  TweenHandle& From(Color value);

  bool operator==(const TweenHandle&) const = default;

  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live tween
};

// A timeline of tweens and callbacks. A tween added to a sequence belongs to it: the
// sequence steps it, and it can no longer be controlled on its own.
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(TweenHandle handle) : TweenHandle(handle) {}

  SequenceHandle& Append(TweenHandle tween);                 // after everything so far
  SequenceHandle& Join(TweenHandle tween);                   // with the last added tween
  SequenceHandle& Insert(float at_seconds, TweenHandle tween);
  SequenceHandle& Prepend(TweenHandle tween);                // before everything, pushing it later
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& PrependInterval(float seconds);
  SequenceHandle& AppendCallback(std::function<void()> action);
  SequenceHandle& InsertCallback(float at_seconds, std::function<void()> action);
};

}  // namespace gridlot
