#pragma once
// Frame timing, read through Time:: as the game code expects.

namespace gridlot {

struct TimeState {
  double time = 0;            // scaled seconds since start, at the start of this frame
  double unscaledTime = 0;    // real seconds since start, at the start of this frame
  double fixedTime = 0;       // scaled seconds of physics steps taken
  float deltaTime = 0;        // scaled frame time (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // caps a long stall so physics does not spiral
  long frameCount = 0;
  long fixedStepCount = 0;
  bool inFixedStep = false;
};

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
double time();
double unscaledTime();
double realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);
long frameCount();
}  // namespace Time

}  // namespace gridlot
