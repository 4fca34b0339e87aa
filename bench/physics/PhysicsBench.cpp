// One physics step of a busy yard: 500 dynamic spheres and boxes dropped onto a ground box and
// rolling across it, 50 trigger volumes, and a kinematic capsule avatar walking through them with
// its transform set every step. Reports the mean step and how it splits between Bullet's
// stepSimulation and our own layer (pushing placements, pulling bodies, drag, trigger and
// contact tracking, hook delivery).
#include <cmath>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace {

using namespace engine;

// Counts what its trigger hears, so hooks are really delivered.
class VisitCounter : public Component {
 public:
  void onVolumeEntered(Collider&) override { ++entered; }
  void onVolumeExited(Collider&) override { ++exited; }
  int entered = 0;
  int exited = 0;
};

constexpr int kBodies = 500;
constexpr int kTriggers = 50;
constexpr float kPathRadius = 12.0f;
constexpr float kAvatarSpeed = 4.0f;  // metres per second

class Yard {
 public:
  Yard() {
    Object& ground = world_.CreateObject("Ground");
    ground.SetTag("Ground");
    ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<BoxCollider>().size = Vec3(60.0f, 1.0f, 60.0f);
    AddBodies();
    AddTriggers();
    avatar_ = &world_.CreateObject("Avatar");
    avatar_->SetTag("Player");
    avatar_->transform().SetPosition(AvatarPosition(0));
    avatar_->AddComponent<CapsuleCollider>();
    avatar_->AddComponent<Rigidbody>().isKinematic = true;
  }

  void Step() {
    avatar_->transform().SetPosition(AvatarPosition(++steps_));
    world_.StepPhysics();
  }

  PhysicsWorld& physics() { return physics_; }

 private:
  // A 20 x 25 grid in four layers, every other one a box, each sent rolling its own way.
  void AddBodies() {
    for (int i = 0; i < kBodies; ++i) {
      const float x = -12.0f + 1.2f * static_cast<float>(i % 20);
      const float z = -15.0f + 1.2f * static_cast<float>((i / 20) % 25);
      const float y = 1.0f + 1.5f * static_cast<float>(i % 4);
      Object& body = world_.CreateObject("Fruit " + std::to_string(i));
      body.SetTag("Fruit");
      body.transform().SetPosition(Vec3(x, y, z));
      if (i % 2) body.AddComponent<SphereCollider>().radius = 0.3f;
      else body.AddComponent<BoxCollider>().size = Vec3(0.5f);
      auto& rigidbody = body.AddComponent<Rigidbody>();
      rigidbody.drag = 0.5f;
      const float angle = 0.37f * static_cast<float>(i);
      rigidbody.SetVelocity(Vec3(std::cos(angle) * 2.0f, 0.0f, std::sin(angle) * 2.0f));
    }
  }

  // Boxes strung along the avatar's circular path.
  void AddTriggers() {
    for (int i = 0; i < kTriggers; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / kTriggers;
      Object& zone = world_.CreateObject("Zone " + std::to_string(i));
      zone.transform().SetPosition(Vec3(std::cos(angle) * kPathRadius, 1.0f, std::sin(angle) * kPathRadius));
      auto& box = zone.AddComponent<BoxCollider>();
      box.size = Vec3(1.2f, 2.0f, 1.2f);
      box.isTrigger = true;
      zone.AddComponent<VisitCounter>();
    }
  }

  Vec3 AvatarPosition(int step) const {
    const float angle = kAvatarSpeed * 0.02f * static_cast<float>(step) / kPathRadius;
    return Vec3(std::cos(angle) * kPathRadius, 1.0f, std::sin(angle) * kPathRadius);
  }

  World world_;
  PhysicsWorld physics_{world_};
  Object* avatar_ = nullptr;
  int steps_ = 0;
};

struct Totals {
  double step = 0.0;
  double simulation = 0.0;
  std::uint64_t steps = 0;
  void Add(const PhysicsWorld::Statistics& statistics) {
    step += statistics.stepSeconds;
    simulation += statistics.simulationSeconds;
    steps += statistics.steps;
  }
};

void Report(benchmark::State& state, const Totals& totals) {
  if (totals.steps == 0) return;
  const double perStep = 1e3 / static_cast<double>(totals.steps);
  state.counters["step_ms"] = totals.step * perStep;
  state.counters["bullet_ms"] = totals.simulation * perStep;
  state.counters["layer_ms"] = (totals.step - totals.simulation) * perStep;
  state.counters["layer_share"] = (totals.step - totals.simulation) / totals.step;
}

// Each yard runs `episodeSteps` timed steps after `warmupSteps` untimed ones, then a fresh one is
// built: the bodies keep falling, bouncing and rolling instead of all falling asleep.
void RunYard(benchmark::State& state, int warmupSteps, int episodeSteps) {
  Totals totals;
  std::unique_ptr<Yard> yard;
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      if (yard) totals.Add(yard->physics().statistics());
      yard = std::make_unique<Yard>();
      for (int i = 0; i < warmupSteps; ++i) yard->Step();
      yard->physics().ResetStatistics();
      left = episodeSteps;
      state.ResumeTiming();
    }
    yard->Step();
    --left;
  }
  if (yard) totals.Add(yard->physics().statistics());
  Report(state, totals);
}

// The first five seconds after the drop: landing, bouncing, rolling.
void BM_YardStepAfterDrop(benchmark::State& state) { RunYard(state, 0, 250); }
BENCHMARK(BM_YardStepAfterDrop)->Unit(benchmark::kMillisecond)->Iterations(2000);

// Five seconds on: most fruit asleep, the avatar still walking into some.
void BM_YardStepSettled(benchmark::State& state) { RunYard(state, 250, 250); }
BENCHMARK(BM_YardStepSettled)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace
