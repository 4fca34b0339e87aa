// One physics step of a busy yard: 500 dynamic spheres and boxes dropped onto a ground box and
// rolling across it, 50 trigger volumes, and a kinematic capsule avatar walking through them with
// its transform set every step. Reports the mean step and how it splits between Bullet's
// stepSimulation and our own layer (pushing placements, pulling bodies, drag, trigger and
// contact tracking, hook delivery).
//
// Also the avatar's walking query (AllowedMove) in a fenced yard with props, loose fruit and
// triggers around: its cost per physics step in the open and while sliding along the fence.
#include <chrono>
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

// A 24 m yard fenced by four walls, 40 solid props on a grid, 100 loose fruit resting among them,
// 20 trigger volumes, and the avatar's capsule (the game's shape) walking by AllowedMove.
class FencedYard {
 public:
  FencedYard() {
    Object& ground = world_.CreateObject("Ground");
    ground.SetTag("Ground");
    ground.transform().SetPosition(Vec3(0.0f, -0.1f, 0.0f));
    ground.AddComponent<BoxCollider>().size = Vec3(24.0f, 0.2f, 24.0f);
    for (int side = 0; side < 4; ++side) {
      const bool alongZ = side < 2;
      const float at = side % 2 ? 12.0f : -12.0f;
      Object& wall = world_.CreateObject("Wall " + std::to_string(side));
      wall.transform().SetPosition(alongZ ? Vec3(at, 0.45f, 0.0f) : Vec3(0.0f, 0.45f, at));
      wall.AddComponent<BoxCollider>().size = alongZ ? Vec3(0.22f, 0.9f, 24.22f) : Vec3(24.22f, 0.9f, 0.22f);
    }
    for (int i = 0; i < 40; ++i) {
      Object& prop = world_.CreateObject("Prop " + std::to_string(i));
      prop.transform().SetPosition(Vec3(-9.0f + 3.0f * static_cast<float>(i % 7), 0.4f, -9.0f + 3.0f * static_cast<float>(i / 7)));
      prop.AddComponent<BoxCollider>().size = Vec3(0.8f);
    }
    for (int i = 0; i < 100; ++i) {
      Object& fruit = world_.CreateObject("Fruit " + std::to_string(i));
      fruit.transform().SetPosition(Vec3(-10.5f + 2.1f * static_cast<float>(i % 10), 0.15f, -10.5f + 2.1f * static_cast<float>(i / 10)));
      fruit.AddComponent<SphereCollider>().radius = 0.15f;
      fruit.AddComponent<Rigidbody>().drag = 20.0f;
    }
    for (int i = 0; i < 20; ++i) {
      Object& zone = world_.CreateObject("Zone " + std::to_string(i));
      zone.transform().SetPosition(Vec3(-7.5f + 3.0f * static_cast<float>(i % 5), 1.0f, -7.5f + 4.0f * static_cast<float>(i / 5)));
      auto& box = zone.AddComponent<BoxCollider>();
      box.size = Vec3(2.0f);
      box.isTrigger = true;
    }
    avatar_ = &world_.CreateObject("Avatar");
    auto& capsule = avatar_->AddComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.6f;
    capsule.center = Vec3(0.0f, 0.8f, 0.0f);
    capsule_ = &capsule;
    avatar_->AddComponent<Rigidbody>().isKinematic = true;
    for (int i = 0; i < 100; ++i) world_.StepPhysics();  // the fruit comes to rest
  }

  void Place(const Vec3& position) { avatar_->transform().SetPosition(position); }

  // One physics step of walking; returns the seconds spent in the query.
  double Walk(const Vec3& direction) {
    const auto start = std::chrono::steady_clock::now();
    const Vec3 move = physics_.AllowedMove(*capsule_, direction * 0.08f);
    const std::chrono::duration<double> query = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(move);
    avatar_->transform().SetPosition(avatar_->transform().position() + move);
    world_.StepPhysics();
    return query.count();
  }

  PhysicsWorld& physics() { return physics_; }

 private:
  World world_;
  PhysicsWorld physics_{world_};
  Object* avatar_ = nullptr;
  CapsuleCollider* capsule_ = nullptr;
};

// Each iteration is one physics step with one query. `sliding`: pressed diagonally into the fence
// (a hit and two slides every step); otherwise walking the open lanes between the props.
void RunWalk(benchmark::State& state, bool sliding) {
  FencedYard yard;
  const Vec3 direction = sliding ? glm::normalize(Vec3(1.0f, 0.0f, 0.3f)) : Vec3(0.0f, 0.0f, 1.0f);
  double querySeconds = 0.0;
  std::int64_t steps = 0;
  yard.physics().ResetStatistics();
  int leg = 0;
  for (auto _ : state) {
    // Back to the start every 200 steps (16 m), so the walk never ends against a prop or a corner.
    if (leg == 0) yard.Place(sliding ? Vec3(11.4f, 0.0f, -8.0f) : Vec3(-10.5f, 0.0f, -8.0f));
    leg = (leg + 1) % 200;
    querySeconds += yard.Walk(direction);
    ++steps;
  }
  const auto& statistics = yard.physics().statistics();
  state.counters["query_us"] = 1e6 * querySeconds / static_cast<double>(steps);
  state.counters["step_us"] = 1e6 * statistics.stepSeconds / static_cast<double>(statistics.steps);
}

void BM_AllowedMoveInTheOpen(benchmark::State& state) { RunWalk(state, false); }
BENCHMARK(BM_AllowedMoveInTheOpen)->Unit(benchmark::kMicrosecond);

void BM_AllowedMoveSlidingAlongTheFence(benchmark::State& state) { RunWalk(state, true); }
BENCHMARK(BM_AllowedMoveSlidingAlongTheFence)->Unit(benchmark::kMicrosecond);

}  // namespace
