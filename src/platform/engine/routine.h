#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed once per frame.
//
//   Routine Blink() { co_await WaitForSeconds(0.5f); ...; co_await OtherRoutine(); }
//   RoutineHandle handle = StartRoutine(Blink());
//
// A started routine runs at once up to its first wait. Waits resume in the first frame
// (after every Update) at which they are met, never in the frame in which they began.
// `co_await` on another Routine runs it at once as a child and resumes when it ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace gridlot {

enum class WaitKind : uint8_t {
  None,           // running or not yet started
  NextFrame,      // one frame
  ScaledSeconds,  // game time, follows timeScale
  RealSeconds,    // unscaled time
  Condition,      // until a predicate holds, tested once per frame
  FixedStep,      // until after the next physics step
  Child,          // until the child routine ends
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    long waitFrame = 0;     // frame in which the wait began
    double waitUntil = 0;   // for the timed waits
    long waitFixedStep = 0; // for FixedStep
    std::function<bool()> condition;
    Handle child;                 // the routine this one is waiting on
    std::coroutine_handle<> parent;  // who waits on this one
    bool finished = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.promise().finished; }
  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine starts it as a child of the awaiting one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.promise().finished; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() & { return {handle_}; }
  ChildAwaiter operator co_await() && { return {handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine so its owner can stop it; 0 is "none".
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Waits until a routine started elsewhere (by handle) has ended or was stopped.
WaitUntil WaitForRoutine(RoutineHandle handle);

}  // namespace gridlot
