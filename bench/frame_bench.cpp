// The cost of one frame for many live objects, each with an Update and a running routine.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"

namespace {

class Ticker : public engine::Component {
  RB_COMPONENT(Ticker)

 public:
  void Start() override { StartRoutine(Count()); }
  void Update() override { position += 0.01f; }
  engine::Routine Count() {
    for (;;) {
      co_await engine::NextFrame();
      ++frames;
    }
  }
  float position = 0;
  int frames = 0;
};

void BM_Frame(benchmark::State& state) {
  engine::Runtime runtime;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::CreateGameObject("ticker")->AddComponent<Ticker>();
  runtime.Tick(1.f / 60);  // starts everything
  for (auto _ : state) runtime.Tick(1.f / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
