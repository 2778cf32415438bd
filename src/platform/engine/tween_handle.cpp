/*
 * Turns calls on a handle into changes of the record it names. A call first looks the record up
 * through the existing manager, so a handle whose tween has ended finds nothing and the call has
 * no effect. Small filters then decide whether the call may go on: some options need a tween that
 * has not begun, and playback control needs one outside a sequence. The second half builds
 * sequence timelines before they begin, as a list of start times and spans plus a running duration
 * and the start of the last added tween, which Append and Join build on.
 */
#include "platform/engine/tween_handle.h"

#include "platform/engine/game_object.h"
#include "platform/engine/tween_manager.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {

// Uses Existing rather than Instance, so a query or a late call on an old handle never creates a
// manager.
TweenRecord* Live(TweenHandle handle) {
  TweenManager* manager = TweenManager::Existing();
  return manager ? manager->Find(handle) : nullptr;
}

// Options that shape timing or start values are fixed once the tween has begun, and a tween
// inside a sequence is run by its sequence.
TweenRecord* Unstarted(TweenHandle handle, const char* option) {
  TweenRecord* record = Live(handle);
  if (record && record->started) {
    Log::Warning("tween option {} ignored: the tween has already begun", option);
    return nullptr;
  }
  return record;
}

// A child tween gets its time from its sequence, so control calls on it are logged and refused. An
// ended tween gives null without a warning.
TweenRecord* Standalone(TweenHandle handle, const char* operation) {
  TweenRecord* record = Live(handle);
  if (record && record->parent != kNoRecord) {
    Log::Warning("{} ignored: the tween belongs to a sequence", operation);
    return nullptr;
  }
  return record;
}

// Logs when nothing matches, so callers test for a null record first and call this last, just
// before they write.
bool KindIs(const TweenRecord& record, std::initializer_list<TweenKind> kinds, const char* option) {
  for (TweenKind kind : kinds) {
    if (record.kind == kind) return true;
  }
  Log::Warning("tween option {} ignored: it does not fit this kind of tween", option);
  return false;
}

// ApplyFrom runs at once, so anything it may read has to be in the record before this is called;
// From(int) stores intFrom first for that reason.
void SetFrom(TweenRecord& record, TweenValue value) {
  record.from = value;
  record.fromSet = true;
  TweenManager::Instance().ApplyFrom(record);
}

}  // namespace

bool TweenHandle::IsActive() const { return Live(*this) != nullptr; }

// Reads the record's own flags and not those of a parent sequence. A tween still waiting out its
// delay counts as playing.
bool TweenHandle::IsPlaying() const {
  const TweenRecord* record = Live(*this);
  return record && !record->paused && !record->finished;
}

bool TweenHandle::IsComplete() const {
  const TweenRecord* record = Live(*this);
  return record && record->finished;
}

float TweenHandle::Duration() const {
  const TweenRecord* record = Live(*this);
  return record ? static_cast<float>(record->duration) : 0.0f;
}

void TweenHandle::Kill(bool complete) const {
  // Standalone found the record through the current engine's manager, so Instance returns that
  // same manager here and does not build a new one.
  if (TweenRecord* record = Standalone(*this, "Kill")) TweenManager::Instance().KillRecord(*record, complete);
}

void TweenHandle::Complete() const {
  if (TweenRecord* record = Standalone(*this, "Complete")) TweenManager::Instance().CompleteRecord(*record);
}

void TweenHandle::Pause() const {
  // Only the flag changes. FrameUpdate skips a paused record, so its elapsed time stands still and
  // Play goes on from the same point.
  if (TweenRecord* record = Standalone(*this, "Pause")) record->paused = true;
}

void TweenHandle::Play() const {
  // Does not clear finished: a completed tween that was kept needs Restart to run again.
  if (TweenRecord* record = Standalone(*this, "Play")) record->paused = false;
}

void TweenHandle::Restart() const {
  if (TweenRecord* record = Standalone(*this, "Restart")) TweenManager::Instance().RestartRecord(*record);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenRecord* record = Live(*this)) record->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenRecord* record = Unstarted(*this, "SetDelay")) {
    // The sequence worked out this tween's span from its delay and loops when it took it in, so a
    // later change would no longer match the timeline.
    if (record->parent != kNoRecord) {
      Log::Warning("tween option SetDelay ignored: the tween belongs to a sequence");
    } else {
      // Negative input becomes 0.
      record->delay = seconds > 0 ? seconds : 0;
    }
  }
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (TweenRecord* record = Unstarted(*this, "SetLoops")) {
    if (record->parent != kNoRecord) {
      Log::Warning("tween option SetLoops ignored: the tween belongs to a sequence");
    } else {
      // Any negative count means forever and 0 means one play: -3 is stored as -1, 0 as 1, and 4
      // stays 4.
      record->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      record->loopType = type;
    }
  }
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(TweenTime time) {
  if (TweenRecord* record = Live(*this)) record->time = time;
  return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool auto_kill) {
  // Read at the moment of completion, so it can change while the tween runs. Setting it to true on
  // a tween that has already finished does not end it; Kill does.
  if (TweenRecord* record = Live(*this)) record->autoKill = auto_kill;
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (TweenRecord* record = Unstarted(*this, "SetRelative")) record->relative = relative;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  // There is one slot per event, so a second call replaces the earlier action.
  if (TweenRecord* record = Live(*this)) record->onComplete = std::move(action);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> action) {
  if (TweenRecord* record = Live(*this)) record->onUpdate = std::move(action);
  return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> action) {
  if (TweenRecord* record = Live(*this)) record->onKill = std::move(action);
  return *this;
}

TweenHandle& TweenHandle::SetTarget(Object* target) {
  if (TweenRecord* record = Live(*this)) {
    // The key is what Kill(target) compares, the owner is what OnObjectDestroyed compares, and the
    // token tells whether the target still exists. The owner is cleared first so that a new target
    // which is neither a game object nor a component does not keep the old one. Null clears all of
    // them.
    record->targetKey = target;
    record->owner = nullptr;
    record->hasLifetime = target != nullptr;
    record->lifetime = target ? target->LifetimeToken() : std::weak_ptr<const void>{};
    if (auto* object = dynamic_cast<GameObject*>(target)) {
      record->owner = object;
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      record->owner = component->gameObject();
    }
  }
  return *this;
}

TweenHandle& TweenHandle::SetTarget(Transform* target) {
  if (TweenRecord* record = Live(*this)) {
    // The key is the transform itself, but the lifetime is that of its game object. Killing by
    // target therefore matches the transform's address.
    record->targetKey = target;
    record->owner = target ? target->gameObject() : nullptr;
    record->hasLifetime = record->owner != nullptr;
    record->lifetime = record->owner ? record->owner->LifetimeToken() : std::weak_ptr<const void>{};
  }
  return *this;
}

TweenHandle& TweenHandle::SetTargetKey(const void* key) {
  // Owner and lifetime stay as they were, so a tween that already has an owner still dies with
  // that game object.
  if (TweenRecord* record = Live(*this)) record->targetKey = key;
  return *this;
}

TweenHandle& TweenHandle::From(float value) {
  TweenRecord* record = Unstarted(*this, "From");
  if (record && KindIs(*record, {TweenKind::FloatValue, TweenKind::Scale, TweenKind::IntValue}, "From(float)")) {
    // From(float) forwards only integer tweens and From(int) forwards only the others, so the two
    // cannot call each other endlessly.
    if (record->kind == TweenKind::IntValue) return From(Mathf::RoundToInt(value));
    // A scale takes the value on all three axes, so 0.5 becomes (0.5, 0.5, 0.5); a float tween
    // uses the first component alone.
    SetFrom(*record, record->kind == TweenKind::Scale ? TweenValue{{value, value, value, 0}} : TweenValue{{value, 0, 0, 0}});
  }
  return *this;
}

TweenHandle& TweenHandle::From(int value) {
  TweenRecord* record = Unstarted(*this, "From");
  if (!record) return *this;
  if (record->kind != TweenKind::IntValue) return From(static_cast<float>(value));
  record->intFrom = value;
  SetFrom(*record, TweenValue{});
  return *this;
}

TweenHandle& TweenHandle::From(Vector3 value) {
  TweenRecord* record = Unstarted(*this, "From");
  if (record && KindIs(*record, {TweenKind::Move, TweenKind::Path, TweenKind::Rotate, TweenKind::Scale, TweenKind::VectorValue},
                       "From(Vector3)")) {
    SetFrom(*record, TweenValue{{value.x, value.y, value.z, 0}});
  }
  return *this;
}

TweenHandle& TweenHandle::From(Quaternion value) {
  TweenRecord* record = Unstarted(*this, "From");
  if (!record || !KindIs(*record, {TweenKind::RotateQuaternion, TweenKind::Rotate}, "From(Quaternion)")) return *this;
  // This kind starts from Euler angles, so the quaternion is converted and goes through
  // From(Vector3).
  if (record->kind == TweenKind::Rotate) return From(value.eulerAngles());
  SetFrom(*record, TweenValue{{value.x, value.y, value.z, value.w}});
  return *this;
}

TweenHandle& TweenHandle::From(Color value) {
  TweenRecord* record = Unstarted(*this, "From");
  if (record && KindIs(*record, {TweenKind::ColorValue}, "From(Color)")) {
    SetFrom(*record, TweenValue{{value.r, value.g, value.b, value.a}});
  }
  return *this;
}

// Sequences ------------------------------------------------------------------------------

namespace {

// A SequenceHandle can be built from any TweenHandle, so the kind is checked here. Once the
// sequence has begun its timeline is fixed.
TweenRecord* OpenSequence(TweenHandle handle, const char* operation) {
  TweenRecord* sequence = Live(handle);
  if (!sequence) return nullptr;
  if (sequence->kind != TweenKind::Sequence) {
    Log::Warning("{} ignored: not a sequence", operation);
    return nullptr;
  }
  if (sequence->started) {
    Log::Warning("{} ignored: the sequence has already begun", operation);
    return nullptr;
  }
  return sequence;
}

// Takes `tween` into the sequence; returns its span, or a negative value when it cannot join.
double Adopt(TweenRecord& sequence, TweenHandle tween) {
  TweenRecord* child = Live(tween);
  if (!child) {
    Log::Warning("a sequence was given a tween that has already ended");
    return -1;
  }
  // The first test keeps a sequence from being added to itself; the others keep a tween from being
  // stepped by two drivers or joining halfway through.
  if (child == &sequence || child->parent != kNoRecord || child->started) {
    Log::Warning("a sequence was given a tween that is running or belongs to a sequence");
    return -1;
  }
  // With loops at -1 the span below would come out negative, which callers take as a refusal.
  if (child->loops < 0) {
    Log::Warning("a tween that loops forever plays once inside a sequence");
    child->loops = 1;
  }
  // From here on FrameUpdate leaves the child to its sequence. The span covers delay and loops: a
  // delay of 0.1 and 3 loops of 0.2 give 0.7.
  child->parent = sequence.index;
  return child->delay + child->duration * child->loops;
}

// Entries are kept in the order they were added, not by start. The duration is the furthest end so
// far: at 1.0, an entry at 0.25 lasting 0.5 leaves it alone, while one at 0.8 lasting 0.5 makes it
// 1.3.
void AddEntry(TweenRecord& sequence, TweenHandle child, double start, double span) {
  sequence.entries.push_back(SequenceEntry{child, start, span});
  sequence.lastStart = start;
  if (start + span > sequence.duration) sequence.duration = start + span;
}

void AddCallback(TweenRecord& sequence, double at, std::function<void()> action) {
  TweenManager& manager = TweenManager::Instance();
  // Create may grow the record list, but each record has its own allocation, so the sequence
  // reference stays valid.
  const TweenHandle callback = manager.Create(TweenKind::Callback);
  TweenRecord* record = manager.Find(callback);
  record->action = std::move(action);
  record->parent = sequence.index;
  // A callback does not move where Join attaches the next tween.
  const double last_start = sequence.lastStart;
  // A span of 0 still lengthens the timeline when the callback lies past its end: at 2.0 in a
  // sequence of 1.0, the duration becomes 2.0.
  AddEntry(sequence, callback, at, 0);
  sequence.lastStart = last_start;
}

}  // namespace

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
  if (TweenRecord* sequence = OpenSequence(*this, "Append")) {
    // The end includes intervals added so far. A refused tween leaves the timeline unchanged.
    const double at = sequence->duration;
    if (const double span = Adopt(*sequence, tween); span >= 0) AddEntry(*sequence, tween, at, span);
  }
  return *this;
}

SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
  if (TweenRecord* sequence = OpenSequence(*this, "Join")) {
    // After an Append that started at 0.5, the joined tween also starts at 0.5, and it extends the
    // duration if it ends later.
    const double at = sequence->lastStart;
    if (const double span = Adopt(*sequence, tween); span >= 0) AddEntry(*sequence, tween, at, span);
  }
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float at_seconds, TweenHandle tween) {
  if (TweenRecord* sequence = OpenSequence(*this, "Insert")) {
    const double at = at_seconds > 0 ? at_seconds : 0;
    if (const double span = Adopt(*sequence, tween); span >= 0) AddEntry(*sequence, tween, at, span);
  }
  return *this;
}

SequenceHandle& SequenceHandle::Prepend(TweenHandle tween) {
  if (TweenRecord* sequence = OpenSequence(*this, "Prepend")) {
    if (const double span = Adopt(*sequence, tween); span >= 0) {
      // Existing entries move before the new one is added, or it would be shifted too. With
      // entries at 0 and 0.5 and a duration of 0.8, a span of 0.2 gives 0.2, 0.7 and 1.0. A
      // following Join goes with the prepended tween.
      for (SequenceEntry& entry : sequence->entries) entry.start += span;
      sequence->duration += span;
      AddEntry(*sequence, tween, 0, span);
    }
  }
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (TweenRecord* sequence = OpenSequence(*this, "AppendInterval")) {
    // Only the end moves, so the next Append starts after the gap while Join still goes with the
    // last added tween.
    if (seconds > 0) sequence->duration += seconds;
  }
  return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  if (TweenRecord* sequence = OpenSequence(*this, "PrependInterval")) {
    if (seconds > 0) {
      for (SequenceEntry& entry : sequence->entries) entry.start += seconds;
      sequence->duration += seconds;
      // The last added tween has moved as well, so Join must follow it.
      sequence->lastStart += seconds;
    }
  }
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> action) {
  // The end is read now, so the callback keeps this time even if more tweens are appended.
  if (TweenRecord* sequence = OpenSequence(*this, "AppendCallback")) AddCallback(*sequence, sequence->duration, std::move(action));
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float at_seconds, std::function<void()> action) {
  if (TweenRecord* sequence = OpenSequence(*this, "InsertCallback")) {
    AddCallback(*sequence, at_seconds > 0 ? at_seconds : 0, std::move(action));
  }
  return *this;
}

}  // namespace gridlot
