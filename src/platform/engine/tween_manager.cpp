/*
 * Keeps the tween records in a pool and steps the standalone ones once per frame. A handle names a
 * slot and a generation, so a slot can be reused without old handles matching it. Killing a record
 * makes it unfindable at once, but its slot and callbacks are released only when the outermost
 * Scope closes, so code further up the stack can still hold a reference to it. Callbacks may
 * create or kill tweens at any of these points, which is why the methods compare generations after
 * running them and walk the active list by index.
 */
#include "platform/engine/tween_manager.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/engine/game_object.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {

std::unique_ptr<TweenManager> g_instance;

// Generations are unique across managers, so a handle from an earlier engine never matches.
uint32_t g_lastGeneration = 0;

// Skips 0 when the counter wraps, because 0 marks a handle or record that is never live.
uint32_t NextGeneration() {
  if (++g_lastGeneration == 0) ++g_lastGeneration;
  return g_lastGeneration;
}

}  // namespace

TweenManager& TweenManager::Instance() {
  Engine& engine = Engine::Current();
  if (!g_instance || g_instance->engine_ != &engine) {
    // The old manager goes first, so it has left its engine before the new one registers.
    g_instance.reset();
    g_instance = std::make_unique<TweenManager>(engine);
  }
  return *g_instance;
}

TweenManager* TweenManager::Existing() {
  // HasCurrent is tested before Current is called. A manager built for another engine counts as
  // none.
  if (!g_instance || !Engine::HasCurrent() || g_instance->engine_ != &Engine::Current()) return nullptr;
  return g_instance.get();
}

TweenManager::TweenManager(Engine& engine) : engine_(&engine) {
  engine.AddSystem(this);
  Reserve(64);
}

TweenManager::~TweenManager() {
  // Null once the engine has been destroyed, and then there is nothing to unregister from.
  if (engine_) engine_->RemoveSystem(this);
}

TweenManager::Scope::~Scope() {
  // Scopes nest: a Kill called from a callback during FrameUpdate brings the depth back to 1, not
  // 0, so the record being stepped is not recycled under it.
  if (--manager_.depth_ == 0) manager_.FlushFrees();
}

void TweenManager::Reserve(int records) {
  active_.reserve(records);
  pendingFree_.reserve(records);
  freeList_.reserve(records);
  while (static_cast<int>(records_.size()) < records) {
    auto record = std::make_unique<TweenRecord>();
    record->index = static_cast<uint32_t>(records_.size());
    records_.push_back(std::move(record));
    freeList_.push_back(records_.back()->index);
  }
  // Lowest indices first, so a fresh manager hands out records in order.
  std::sort(freeList_.begin(), freeList_.end(), std::greater<uint32_t>());
}

TweenRecord* TweenManager::Find(TweenHandle handle) {
  // If slot 5 was handed out with generation 12 and now holds 30, the handle {5, 12} finds
  // nothing.
  if (handle.generation == 0 || handle.index >= records_.size()) return nullptr;
  TweenRecord& record = *records_[handle.index];
  return record.alive && record.generation == handle.generation ? &record : nullptr;
}

const TweenRecord* TweenManager::Find(TweenHandle handle) const {
  return const_cast<TweenManager*>(this)->Find(handle);
}

TweenHandle TweenManager::Create(TweenKind kind) {
  uint32_t index;
  if (!freeList_.empty()) {
    index = freeList_.back();
    freeList_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.push_back(std::make_unique<TweenRecord>());
    records_.back()->index = index;
  }
  TweenRecord& record = *records_[index];
  // A recycled slot was reset by Free, so only the fields that differ from a fresh record are set
  // here.
  record.generation = NextGeneration();
  record.alive = true;
  record.kind = kind;
  record.ease = kind == TweenKind::Sequence ? Ease::Linear : Ease::OutQuad;
  ++liveCount_;
  TweenHandle handle{index, record.generation};
  // Tweens meant for a sequence are listed too, since their parent is set later; FrameUpdate drops
  // them from the list.
  active_.push_back(handle);
  return handle;
}

void TweenManager::Invoke(const std::function<void()>& action) {
  if (!action) return;
  // A std::exception is logged and goes no further, so the caller's bookkeeping still runs, such
  // as queueing a killed record for release.
  try {
    action();
  } catch (const std::exception& error) {
    Log::Error("a tween callback threw: {}", error.what());
  }
}

void TweenManager::KillRecord(TweenRecord& record, bool complete) {
  if (!record.alive) return;
  Scope scope(*this);
  if (complete) {
    const uint32_t generation = record.generation;
    CompleteRecord(record);
    // With autoKill on, completing has already killed the record and its generation is 0. A kept
    // tween carries on and is killed below.
    if (record.generation != generation) return;  // completing ended it
  }
  // Marked dead before any callback runs, so a Kill on the same tween from inside OnKill does
  // nothing.
  record.alive = false;
  record.generation = 0;
  --liveCount_;
  if (record.kind == TweenKind::Sequence) {
    // Children end without completing, and their OnKill runs before that of the sequence.
    for (size_t i = 0; i < record.entries.size(); ++i) {
      if (TweenRecord* child = Find(record.entries[i].child)) KillRecord(*child, false);
    }
  }
  Invoke(record.onKill);
  pendingFree_.push_back(record.index);
}

void TweenManager::CompleteRecord(TweenRecord& record) {
  if (!record.alive || record.finished) return;
  Scope scope(*this);
  const uint32_t generation = record.generation;
  // In its fourth loop loopIndex is 3, so the count becomes 4 and the current loop is the last.
  if (record.loops < 0) record.loops = record.loopIndex + 1;  // ends the loop it is in
  // Elapsed time includes the delay: a delay of 0.1 and two loops of 0.5 end at 1.1. Taking the
  // larger of this and elapsed keeps time from running backwards.
  const double total = record.delay + record.duration * std::max(1, record.loops);
  if (!RenderRecord(record, std::max(total, record.elapsed)) || record.generation != generation) return;
  if (record.parent != kNoRecord) return;  // the sequence decides
  if (record.autoKill) {
    KillRecord(record, false);
  } else {
    record.finished = true;
  }
}

void TweenManager::RestartRecord(TweenRecord& record) {
  if (!record.alive) return;
  Scope scope(*this);
  const uint32_t generation = record.generation;
  Rewind(record);
  // If the record ended during Rewind, its fields must not be set again.
  if (record.generation != generation) return;
  record.elapsed = 0;
  record.loopIndex = 0;
  record.completeFired = false;
  record.finished = false;
  record.paused = false;
}

// Returns true only while the record is still live; after false the caller must not use it. A
// completed tween with autoKill off stays, marked finished so that later frames skip it.
bool TweenManager::StepStandalone(TweenRecord& record, double seconds) {
  const uint32_t generation = record.generation;
  if (!RenderRecord(record, record.elapsed + seconds) || record.generation != generation) return false;
  if (!record.completeFired) return true;
  if (record.autoKill) {
    KillRecord(record, false);
    return false;
  }
  record.finished = true;
  return true;
}

void TweenManager::FrameUpdate() {
  if (!engine_) return;
  Scope scope(*this);
  const TimeState& time = engine_->time();
  // Tweens created during this pass are appended past `count` and wait for the next frame.
  const size_t count = active_.size();
  // Walks by index because a callback may create tweens and make the list reallocate. Handles are
  // removed after the loop, so positions hold during it.
  for (size_t i = 0; i < count; ++i) {
    TweenRecord* record = Find(active_[i]);
    if (!record || record->parent != kNoRecord || record->paused || record->finished) continue;
    const double seconds = record->time == TweenTime::Unscaled ? time.unscaledDeltaTime : time.deltaTime;
    StepStandalone(*record, seconds);
  }
  std::erase_if(active_, [this](TweenHandle handle) {
    const TweenRecord* record = Find(handle);
    return !record || record->parent != kNoRecord;
  });
}

int TweenManager::KillByKey(const void* key, bool complete) {
  // Tweens without a target have a null key, so a null argument would otherwise match them.
  if (!key) return 0;
  Scope scope(*this);
  int killed = 0;
  // Tweens that an OnComplete or OnKill callback starts on the same target lie past this count and
  // survive the call.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenRecord* record = Find(active_[i]);
    if (!record || record->parent != kNoRecord || record->targetKey != key) continue;
    KillRecord(*record, complete);
    ++killed;
  }
  return killed;
}

int TweenManager::Kill(const Object* target, bool complete) { return KillByKey(target, complete); }

int TweenManager::Kill(const Transform* target, bool complete) { return KillByKey(target, complete); }

int TweenManager::KillAll(bool complete) {
  Scope scope(*this);
  int killed = 0;
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenRecord* record = Find(active_[i]);
    // Children die with their sequence and are not counted: a sequence of three tweens adds 1.
    if (!record || record->parent != kNoRecord) continue;
    KillRecord(*record, complete);
    ++killed;
  }
  return killed;
}

bool TweenManager::IsTweeningKey(const void* key) const {
  for (TweenHandle handle : active_) {
    const TweenRecord* record = Find(handle);
    // A paused tween still counts, while a finished one that was kept does not.
    if (record && record->parent == kNoRecord && record->targetKey == key && !record->finished) return true;
  }
  return false;
}

// Counts every live record, including sequence children, callbacks and finished tweens that were
// kept.
int TweenManager::ActiveCount() const { return liveCount_; }

int TweenManager::FiniteActiveCount() const {
  int running = 0;
  for (TweenHandle handle : active_) {
    const TweenRecord* record = Find(handle);
    // Leaves out endless loops, which never finish by themselves, and counts a sequence once.
    if (record && record->parent == kNoRecord && !record->finished && !record->paused && record->loops >= 0) ++running;
  }
  return running;
}

void TweenManager::OnObjectDestroyed(GameObject* object) {
  // Still alive here, so OnKill callbacks may read it; nested tweens die on their own and
  // their sequence plays on without them.
  Scope scope(*this);
  for (auto& record : records_) {
    if (record->alive && record->owner == object) KillRecord(*record, false);
  }
}

// Old handles find nothing after this. Clearing the engine pointer makes the destructor skip
// unregistering and makes Instance build a new manager, even if a new engine has the same address.
void TweenManager::OnEngineDestroyed() {
  // Nothing may be touched any more: drop every record without callbacks.
  for (auto& record : records_) {
    record->alive = false;
    record->generation = 0;
  }
  pendingFree_.clear();
  active_.clear();
  liveCount_ = 0;
  engine_ = nullptr;
}

void TweenManager::Free(uint32_t index) {
  TweenRecord& record = *records_[index];
  // Keep the vectors' storage for the next tween that takes this record.
  std::vector<Vector3> points = std::move(record.points);
  std::vector<float> lengths = std::move(record.pathLengths);
  std::vector<SequenceEntry> entries = std::move(record.entries);
  // Releases the stored callbacks and whatever they captured, and also wipes the index, which is
  // restored next.
  record = TweenRecord{};
  record.index = index;
  points.clear();
  lengths.clear();
  entries.clear();
  record.points = std::move(points);
  record.pathLengths = std::move(lengths);
  record.entries = std::move(entries);
  // Listed as free only when fully reset, so a tween created by a destructor above cannot take
  // this slot too early.
  freeList_.push_back(index);
}

void TweenManager::FlushFrees() {
  // Freeing can run captured objects' destructors, which may kill more tweens.
  ++depth_;
  while (!pendingFree_.empty()) {
    // The entry is removed before Free runs, because destructors may add to this list; the loop
    // then picks up those additions.
    const uint32_t index = pendingFree_.back();
    pendingFree_.pop_back();
    Free(index);
  }
  --depth_;
}

}  // namespace gridlot
