// Cost of stepping tweens, and heap allocations per frame once the pool is warm (the
// "allocations_per_frame" counter; the target is 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/tween.h"

#include "../support/allocation_counter.h"

namespace gridlot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// `count` objects, each with an endless yoyo move and a sequence of a scale and a callback.
void BM_StepTweens(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  std::vector<GameObject*> objects;
  int callbacks = 0;
  for (int i = 0; i < count; ++i) {
    GameObject* object = GameObject::Create("object");
    Tween::Move(&object->transform(), {1, 2, 3}, 0.5f + 0.01f * (i % 7)).SetLoops(-1, LoopType::Yoyo);
    SequenceHandle sequence = Tween::Sequence();
    sequence.Append(Tween::Scale(&object->transform(), 1.3f, 0.2f).SetEase(Ease::OutBack))
        .AppendCallback([&callbacks] { ++callbacks; });
    sequence.SetLoops(-1, LoopType::Restart);
  }
  for (int i = 0; i < 120; ++i) engine.Tick(kFrame);  // warm
  const long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    engine.Tick(kFrame);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
  state.counters["tweens"] = static_cast<double>(TweenManager::Instance().ActiveCount());
  benchmark::DoNotOptimize(callbacks);
}
BENCHMARK(BM_StepTweens)->Arg(100)->Arg(1000);

// The bounce-in of a level's cars: a short scale tween whose completion starts a second one,
// made and finished over and over; records come from the pool.
void BM_BounceChains(benchmark::State& state) {
  Engine engine;
  GameObject* object = GameObject::Create("car");
  Transform* transform = &object->transform();
  auto bounce = [transform] {
    Tween::Scale(transform, 0.5f, 0.05f).SetEase(Ease::Linear).OnComplete([transform] {
      Tween::Scale(transform, 1.0f, 0.05f).SetEase(Ease::OutBack);
    });
  };
  for (int i = 0; i < 50; ++i) {
    bounce();
    for (int frame = 0; frame < 8; ++frame) engine.Tick(kFrame);
  }
  const long before = g_allocations.load();
  long chains = 0;
  for (auto _ : state) {
    bounce();
    for (int frame = 0; frame < 8; ++frame) engine.Tick(kFrame);
    ++chains;
  }
  state.counters["allocations_per_chain"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(chains));
}
BENCHMARK(BM_BounceChains);

}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
