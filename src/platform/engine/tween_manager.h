#pragma once
// Owns and steps every tween of the current engine (one manager per engine, created on first
// use). Records are pooled: once warm, stepping and creating tweens allocate nothing beyond
// what a callback's own captures need.
//
// When a tween steps: in every FrameUpdate (after routines, before LateUpdate) that begins
// after the tween was created. A tween created in Update or in a routine therefore takes its
// first step in the same frame, by that frame's whole time; one created in LateUpdate, in a
// tween callback or between frames takes it in the next frame. The delay and start values
// are taken from that first step on. Each step advances by the frame's scaled time, or by the
// real frame time for TweenTime::Unscaled.
//
// Order within a step: the value is set, then OnUpdate, then (at the end) OnComplete, then
// OnKill. The end value is set exactly. Callbacks may create, kill or complete any tween.
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/tween_record.h"

namespace gridlot {

class TweenManager final : public EngineSystem {
 public:
  // The current engine's manager, made and registered on first use.
  static TweenManager& Instance();
  // The current engine's manager if one was made, else null (for handles).
  static TweenManager* Existing();

  explicit TweenManager(Engine& engine);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Kills every standalone tween and sequence whose target is `target` (a tween's target is
  // its transform, or what SetTarget gave); tweens inside sequences go with their sequence.
  // Returns how many were killed.
  int Kill(const Object* target, bool complete = false);
  int Kill(const Transform* target, bool complete = false);
  int KillByKey(const void* key, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const Object* target) const { return IsTweeningKey(target); }
  bool IsTweening(const Transform* target) const { return IsTweeningKey(target); }
  bool IsTweeningKey(const void* key) const;
  int ActiveCount() const;  // live records, nested ones included
  // Standalone tweens and sequences still playing that will end by themselves (not paused, not
  // looping forever): what "nothing moves any more" waits for.
  int FiniteActiveCount() const;
  void Reserve(int records);

  void FrameUpdate() override;
  using EngineSystem::Render;  // the frame's draw step; the Render below draws one record
  void OnObjectDestroyed(GameObject* object) override;
  void OnEngineDestroyed() override;

  // For the handles and the factories.
  TweenRecord* Find(TweenHandle handle);
  const TweenRecord* Find(TweenHandle handle) const;
  TweenHandle Create(TweenKind kind);
  void KillRecord(TweenRecord& record, bool complete);
  void CompleteRecord(TweenRecord& record);
  void RestartRecord(TweenRecord& record);
  // Renders a record at `elapsed` seconds (its delay included). False when the record died.
  bool RenderRecord(TweenRecord& record, double elapsed);
  // Sets the target to the value at `fraction` of a loop (0 start, 1 end), unless dead.
  bool ApplyFraction(TweenRecord& record, float fraction);
  bool TargetAlive(const TweenRecord& record) const;
  // Puts the target at the From value at once.
  void ApplyFrom(TweenRecord& record);
  TweenRecord& At(uint32_t index) { return *records_[index]; }

  // Runs callbacks and defers freeing records until the outermost call returns, so a record
  // is never reused while a caller up the stack still works on it.
  class Scope {
   public:
    explicit Scope(TweenManager& manager) : manager_(manager) { ++manager_.depth_; }
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TweenManager& manager_;
  };

 private:
  bool StepStandalone(TweenRecord& record, double seconds);
  void Startup(TweenRecord& record);
  void CaptureStart(TweenRecord& record);  // start and end values of a tween
  bool RenderSequence(TweenRecord& record, int loop, double local, bool complete);
  bool Timeline(TweenRecord& sequence, double position);
  void Rewind(TweenRecord& record);
  void Free(uint32_t index);
  void FlushFrees();
  void Invoke(const std::function<void()>& action);

  Engine* engine_;
  std::vector<std::unique_ptr<TweenRecord>> records_;
  std::vector<uint32_t> freeList_;
  std::vector<uint32_t> pendingFree_;
  std::vector<TweenHandle> active_;  // standalone tweens and sequences, in creation order
  int depth_ = 0;
  int liveCount_ = 0;
};

}  // namespace gridlot
