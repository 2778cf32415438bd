// Playback of tweens and sequences: where a record stands at a given elapsed time, loops,
// and the sequence timeline.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/tween_manager.h"

namespace gridlot {

namespace {

// Frame times are floats summed into doubles: a 0.5 s tween stepped 25 times by 0.02f would
// otherwise end a frame late.
constexpr double kTimeTolerance = 1e-6;

// Only a strictly later start is shifted, so entries with equal starts keep the order they had.
// Timeline walks this order forwards to play and backwards to undo.
void SortEntriesByStart(std::vector<SequenceEntry>& entries) {
  // Insertion sort: stable, in place, and the lists are short.
  for (size_t i = 1; i < entries.size(); ++i) {
    SequenceEntry entry = entries[i];
    size_t j = i;
    while (j > 0 && entries[j - 1].start > entry.start) {
      entries[j] = entries[j - 1];
      --j;
    }
    entries[j] = entry;
  }
}

}  // namespace

// Splits the elapsed time into a loop index and a time within that loop, then renders and fires
// callbacks. Getters, setters and callbacks may kill the record, so the generation saved here is
// compared after them; a mismatch means the record must not be touched again.
bool TweenManager::RenderRecord(TweenRecord& record, double elapsed) {
  const uint32_t generation = record.generation;
  record.elapsed = elapsed;
  if (elapsed < record.delay - kTimeTolerance) {
    if (!record.started) return true;  // still waiting
    elapsed = record.delay;            // moved back into the delay: show the start
  }
  if (!TargetAlive(record)) {
    KillRecord(record, false);
    return false;
  }
  if (!record.started) {
    record.started = true;
    Startup(record);
    if (record.generation != generation) return false;
  }

  const double t = std::max(0.0, elapsed - record.delay);
  const bool forever = record.loops < 0;
  const int loops = forever ? INT_MAX : std::max(1, record.loops);
  int loop = 0;
  double local = 0;
  bool complete = false;
  // Handled apart because the other branches divide by the duration. A finite tween goes straight
  // to the end of its last loop; an endless one stays in loop 0 and never completes.
  if (record.duration <= 0) {
    loop = forever ? 0 : loops - 1;
    local = 0;
    complete = !forever;
  } else if (!forever && t >= record.duration * loops - kTimeTolerance) {
    loop = loops - 1;
    local = record.duration;
    complete = true;
  } else {
    // With a 0.5 s loop, t = 1.2 gives loop 2 and local 0.2. At t = 0.9999995 the tolerance
    // already gives loop 2, and the clamp turns the slightly negative local time into 0.
    const double whole = std::floor((t + kTimeTolerance) / record.duration);
    // The cap keeps the cast within int range when an endless tween has a tiny duration.
    loop = whole >= INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(whole);
    local = std::clamp(t - loop * record.duration, 0.0, record.duration);
    if (local < kTimeTolerance) local = 0;
  }

  if (record.kind == TweenKind::Sequence) {
    if (!RenderSequence(record, loop, local, complete)) return false;
  } else {
    const bool backward = record.loopType == LoopType::Yoyo && loop % 2 == 1;
    float fraction = record.duration > 0 ? static_cast<float>(local / record.duration) : 1.0f;
    if (complete) fraction = 1.0f;
    // Mirrored before easing, so an odd yoyo loop retraces the same curve: 0.25 into loop 1 shows
    // 0.75. A yoyo of two loops therefore completes on its start value.
    if (backward) fraction = 1.0f - fraction;
    record.loopIndex = loop;
    if (!ApplyFraction(record, fraction)) return false;
  }

  if (record.onUpdate) {
    Invoke(record.onUpdate);
    if (record.generation != generation) return false;
  }
  if (!complete) {
    // Re-arms OnComplete when the record is rendered before its end again, as a yoyo sequence does
    // to its children.
    record.completeFired = false;
    return true;
  }
  if (!record.completeFired) {
    record.completeFired = true;
    Invoke(record.onComplete);
    if (record.generation != generation) return false;
  }
  return true;
}

bool TweenManager::RenderSequence(TweenRecord& record, int loop, double local, bool complete) {
  const uint32_t generation = record.generation;
  if (loop < record.loopIndex) Rewind(record);  // played back past a loop (nested sequences)
  while (record.loopIndex < loop) {
    // Finish the loop in progress in its own direction, then begin the next.
    const bool backward = record.loopType == LoopType::Yoyo && record.loopIndex % 2 == 1;
    if (!Timeline(record, backward ? 0.0 : record.duration)) return false;
    ++record.loopIndex;
    if (record.loopType == LoopType::Restart) {
      // Rewind sets loopIndex to 0, so the count is saved and put back; otherwise this while loop
      // would never advance.
      const int next = record.loopIndex;
      Rewind(record);
      if (record.generation != generation) return false;
      record.loopIndex = next;
    }
    // A huge step over many short loops: skip whole pairs, keeping the direction right.
    const int gap = loop - record.loopIndex;
    // A gap of 10 skips 8 and leaves 2; a gap of 7 skips 4 and leaves 3. The skip is even, so yoyo
    // parity holds, but callbacks inside skipped loops do not fire.
    if (gap > 3) record.loopIndex += (gap - 2) & ~1;
  }
  const bool backward = record.loopType == LoopType::Yoyo && loop % 2 == 1;
  double position = local;
  if (record.duration > 0) {
    float fraction = complete ? 1.0f : static_cast<float>(local / record.duration);
    if (backward) fraction = 1.0f - fraction;
    // The ease bends the whole timeline, and the clamp stops an overshooting ease from leaving it.
    position = std::clamp(static_cast<double>(Evaluate(record.ease, fraction)) * record.duration, 0.0,
                          record.duration);
    if (fraction >= 1.0f) position = record.duration;
  }
  return Timeline(record, position);
}

bool TweenManager::Timeline(TweenRecord& sequence, double position) {
  const uint32_t generation = sequence.generation;
  // An equal position counts as forwards, so the first render at 0 still begins the entries that
  // start at 0.
  const bool backward = position < sequence.playhead;
  sequence.playhead = position;
  auto& entries = sequence.entries;
  if (!backward) {
    for (size_t i = 0; i < entries.size(); ++i) {
      SequenceEntry& entry = entries[i];
      // Skipping ended entries makes a callback fire once per pass and leaves finished children
      // alone.
      if (entry.ended || position < entry.start - kTimeTolerance) continue;
      entry.begun = true;
      const bool reaches_end = position >= entry.start + entry.span - kTimeTolerance;
      double local = reaches_end ? entry.span : std::clamp(position - entry.start, 0.0, entry.span);
      if (local < kTimeTolerance) local = 0;
      if (reaches_end) entry.ended = true;
      TweenRecord* child = Find(entry.child);
      if (!child) continue;  // an interval, or a tween whose target died
      if (child->kind == TweenKind::Callback) {
        if (reaches_end) Invoke(child->action);
      } else {
        RenderRecord(*child, local);
      }
      // A child's death does not stop the sequence, so RenderRecord's result is ignored; only the
      // sequence's own death ends the walk.
      if (sequence.generation != generation) return false;
    }
    return true;
  }
  // Played backwards (a yoyo loop): undo later entries first. Callbacks fire only forwards.
  for (size_t i = entries.size(); i-- > 0;) {
    SequenceEntry& entry = entries[i];
    // For an entry at 1 s with a span of 2 s, position 2.5 renders the child at 1.5, and position
    // 0.5 puts it back to 0 and marks it not begun.
    if (!entry.begun || position >= entry.start + entry.span - kTimeTolerance) continue;
    entry.ended = false;
    double local = std::max(0.0, position - entry.start);
    if (local < kTimeTolerance) local = 0;
    if (position < entry.start) {
      entry.begun = false;
      local = 0;
    }
    TweenRecord* child = Find(entry.child);
    if (!child || child->kind == TweenKind::Callback) continue;
    RenderRecord(*child, local);
    if (sequence.generation != generation) return false;
  }
  return true;
}

// Children are undone last to first, so when several move the same property the earliest one's
// start value is written last. They stay started, which keeps their captured start values for the
// next loop.
void TweenManager::Rewind(TweenRecord& record) {
  const uint32_t generation = record.generation;
  if (record.kind == TweenKind::Sequence) {
    auto& entries = record.entries;
    for (size_t i = entries.size(); i-- > 0;) {
      SequenceEntry& entry = entries[i];
      if (entry.begun) {
        if (TweenRecord* child = Find(entry.child); child && child->kind != TweenKind::Callback) {
          Rewind(*child);
          if (record.generation != generation) return;
        }
      }
      entry.begun = false;
      entry.ended = false;
    }
    record.playhead = 0;
    record.loopIndex = 0;
    record.completeFired = false;
    return;
  }
  // Before the first render there are no captured start values to write back.
  if (record.started) {
    record.loopIndex = 0;
    if (!ApplyFraction(record, 0.0f)) return;
  }
  record.completeFired = false;
}

// Runs from the first render past the delay. A sequence captures nothing for its children here;
// each captures its own start when Timeline first renders it past its delay.
void TweenManager::Startup(TweenRecord& record) {
  if (record.kind == TweenKind::Sequence) {
    SortEntriesByStart(record.entries);
    record.playhead = 0;
    return;
  }
  CaptureStart(record);
}

}  // namespace gridlot
