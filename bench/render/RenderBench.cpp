// Draw-list building (CPU, no GL) and whole frames under Xvfb for a busy yard: 500 renderers of
// about 20 mesh/material pairs. Set JY_RENDER_SCREENSHOT=path.png to keep a picture of the frame.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "VirtualDisplay.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderRegistration.hpp"
#include "engine/render/RenderScene.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/gl/Renderer.hpp"
#include "engine/render/gl/Window.hpp"

namespace engine {
namespace {

// Build adds flowers until this many mesh renderers exist.
constexpr int kRendererCount = 500;

// Takes the sword clip's strikes, as the player's own component does.
class Swordsman : public Component {
 public:
  // Registers OnHit under its name, so that it can be called by text and not only from code.
  static void Describe(TypeBuilder<Swordsman>& type) {
    type.Name("Swordsman");
    type.Operation("OnHit", &Swordsman::OnHit);
  }
  void OnHit() { ++strikes; }
  int strikes = 0;
};

// A yard: ground and paths, a fence, trees, bushes with fruit, boxes, bottles, a press, a truck,
// coins, stones, flowers and four avatars.
class Yard {
 public:
  // The asset root and the asset types are set up before Build, because Add loads meshes and
  // materials by name. The scene is attached while the world is still empty. The fixed seed gives
  // the same layout on each run, so timings can be compared.
  Yard() {
    world.assets().SetRoot(JY_ASSETS_DIR);
    RegisterRenderAssets(world.assets());
    world.Provide(screen);
    scene.Attach(world);
    Random::Shared().Seed(3);
    Build();
  }

  // Creates one object with one renderer and counts it. The position, yaw and scale are local to
  // the parent, or to the world without one. Renderers must be created here for the flower loop in
  // Build to reach its total.
  MeshRenderer& Add(const char* mesh, const char* material, Vec3 position, Vec3 scale, Object* parent = nullptr,
                    float yaw = 0.0f) {
    Object& object = world.CreateObject(std::string(mesh) + " " + material, parent);
    object.transform().SetLocal(position, EulerDegrees({0, yaw, 0}), scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    std::string error;
    renderer.mesh = {mesh, world.assets().Load<Mesh>(mesh, error)};
    renderer.materialAsset = {material, world.assets().Load<Material>(material, error)};
    ++count;
    return renderer;
  }

  void Build() {
    Random& random = Random::Shared();
    Object& eye = world.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    // The view direction (0, -13, 21) from (0, 13, -19) meets the ground at z = 2, near the middle
    // of the yard.
    eye.transform().SetPositionAndRotation({0, 13, -19}, LookRotation(Vec3(0, -13, 21)));
    camera = &eye.AddComponent<Camera>();
    camera->clearColor = Color(0.55f, 0.80f, 0.98f, 1.0f);
    Object& sun = world.CreateObject("Sun");
    sun.transform().SetRotation(LookRotation(Vec3(0.45f, -1.0f, 0.55f)));
    sun.AddComponent<Light>();

    Add("Plane", "Grass", {0, 0, 0}, {44, 1, 44}).castShadow = false;
    // The two paths lie slightly above the grass and at different heights, so that overlapping
    // planes do not flicker where they share the same depth.
    Add("Plane", "SoilPath", {0, 0.01f, 0}, {3, 1, 30}).castShadow = false;
    Add("Plane", "SoilPath", {0, 0.012f, 4}, {26, 1, 3}).castShadow = false;
    // Fence round the yard.
    for (int i = 0; i < 60; ++i) {
      const float t = -14.5f + 29.0f * (i % 30) / 29.0f;
      // The first 30 posts form the back row, one unit apart. The next 15 run up the left side and
      // the last 15 up the right, from z = -14.5 to 14.5. The front, nearest the camera, has no
      // row.
      const Vec3 at = i < 30 ? Vec3(t, 0.6f, 14.5f) : Vec3(i < 45 ? -14.5f : 14.5f, 0.6f, -14.5f + 29.0f * (i % 15) / 14.0f);
      Add("Box", "FencePost", at, {0.25f, 1.2f, 0.25f});
    }
    for (int i = 0; i < 40; ++i) {
      // Twenty rails a side have their centres about 1.42 apart. At a length of 1.5 they overlap
      // slightly and leave no gaps.
      const float z = -13.5f + 27.0f * (i % 20) / 19.0f;
      Add("Box", "FenceWood", {i < 20 ? -14.5f : 14.5f, 0.75f, z}, {0.12f, 0.18f, 1.5f});
    }
    // Trees along the back and sides.
    for (int i = 0; i < 20; ++i) {
      // Two rows of ten trees, shifted sideways by up to 0.6 so they do not line up.
      const Vec3 base(-12.0f + 24.0f * (i % 10) / 9.0f + random.Range(-0.6f, 0.6f), 0.0f, i < 10 ? 11.5f : 8.5f);
      Add("Cylinder", "BarkBrown", base + Vec3(0, 0.9f, 0), {0.35f, 1.8f, 0.35f});
      const float crown = random.Range(1.8f, 2.4f);
      // The crown's centre is raised by 0.45 of its size rather than half, so a sphere one unit
      // across sinks into the trunk. A crown of 2 is centred at 2.7 and reaches down to 1.7, below
      // the trunk's top at 1.8.
      Add("Sphere", "LeafGreen", base + Vec3(0, 1.8f + crown * 0.45f, 0), Vec3(crown));
    }
    // Bushes with fruit.
    const char* fruits[] = {"FruitOrange", "FruitPomegrade", "FruitApple"};
    for (int i = 0; i < 30; ++i) {
      // Six columns from x = -10 to 10 and five rows. The first three rows are at z = -9, -6 and
      // -3, the last two at 1 and 4, which leaves a wider gap between them.
      const Vec3 at(-10.0f + 20.0f * (i % 6) / 5.0f, 0.55f, -8.0f + 3.0f * (i / 6) - (i / 6 >= 3 ? 0.0f : 1.0f));
      // Skips the columns at x = -2 and 2 to keep the middle path clear. Of 30 places 20 get a
      // bush, and each bush adds four renderers with its fruit.
      if (std::abs(at.x) < 2.5f) continue;
      Add("Sphere", "BushGreen", at, {1.3f, 1.1f, 1.3f});
      for (int f = 0; f < 3; ++f) {
        // Steps of 2.1 radians are about a third of a turn, so the three fruits spread round the
        // bush; adding i turns each bush differently.
        const float angle = f * 2.1f + i;
        Add("Sphere", fruits[i % 3], at + Vec3(std::cos(angle) * 0.55f, 0.25f + 0.1f * f, std::sin(angle) * 0.55f),
            Vec3(0.28f));
      }
    }
    // Boxes, bottles with juice, coins, stones.
    for (int i = 0; i < 40; ++i) Add("RoundedBox", "Cardboard", {-5.0f + (i % 8) * 0.7f, 0.3f + 0.6f * (i / 8 % 2), 1.5f + (i / 16) * 0.7f}, Vec3(0.6f));
    const char* juices[] = {"JuiceOrange", "JuicePomegrade", "JuiceApple"};
    for (int i = 0; i < 30; ++i) {
      const Vec3 at(4.0f + (i % 10) * 0.45f, 0.35f, 1.0f + (i / 10) * 0.5f);
      // The juice is narrower and shorter than the glass and set 0.06 lower, so it stays inside
      // the bottle with empty space above it.
      Add("Cylinder", juices[i % 3], at - Vec3(0, 0.06f, 0), {0.26f, 0.5f, 0.26f});
      Add("Cylinder", "BottleGlass", at, {0.32f, 0.7f, 0.32f});
    }
    // Five stacks of six: i % 5 picks the stack and i / 5 the height. Bills 0.08 thick at steps of
    // 0.1 do not touch.
    for (int i = 0; i < 30; ++i) Add("Cylinder", "MoneyGreen", {8.5f + (i % 5) * 0.5f, 0.05f + 0.1f * (i / 5), -3.0f}, {0.4f, 0.08f, 0.4f});
    for (int i = 0; i < 20; ++i) {
      Add("Sphere", "Stone", {random.Range(-13.0f, 13.0f), 0.1f, random.Range(-13.0f, 6.0f)}, {0.5f, 0.3f, 0.45f});
    }
    // The press.
    Add("Box", "PressWood", {-8, 0.5f, 4}, {2.2f, 1.0f, 1.6f});
    Add("Box", "PressMetal", {-8, 1.6f, 4}, {1.6f, 1.2f, 1.2f});
    Add("Cylinder", "PressMetal", {-8, 2.6f, 4}, {0.3f, 1.0f, 0.3f});
    Add("Box", "PressMetal", {-8, 3.15f, 4}, {1.8f, 0.15f, 0.3f});
    // The truck.
    Add("RoundedBox", "TruckRed", {9, 1.1f, 6}, {2.2f, 1.4f, 4.0f});
    Add("RoundedBox", "TruckBlue", {9, 1.0f, 3.2f}, {2.2f, 1.3f, 1.6f});
    Add("Box", "TruckWindow", {9, 1.35f, 2.45f}, {1.9f, 0.5f, 0.1f});
    for (int w = 0; w < 6; ++w) {
      // w % 2 picks the side of the truck and w / 2 the axle, at z = 2.8, 4.7 and 6.6.
      MeshRenderer& wheel = Add("Cylinder", "WheelDark", {w % 2 ? 10.1f : 7.9f, 0.4f, 2.8f + (w / 2) * 1.9f}, {0.8f, 0.3f, 0.8f});
      // Add can only turn about the vertical axis, so the wheel is tipped here to point its axle
      // sideways.
      wheel.object().transform().SetLocalRotation(EulerDegrees({0, 0, 90}));
    }
    // Avatars (the rig the animation clips move).
    for (int a = 0; a < 4; ++a) AddAvatar({-3.0f + 2.0f * a, 0.0f, -4.0f - (a % 2)}, a);
    // Flowers fill up to the busy-level count.
    const char* flowers[] = {"FlowerPink", "FlowerWhite", "ShopYellow"};
    // The loop runs on count, which Add raises; i only picks the material. The yard holds 414
    // renderers by now, so 86 flowers are added. Anything added above takes flowers away, and past
    // 500 there are none.
    for (int i = 0; count < kRendererCount; ++i) {
      Add("Cone", flowers[i % 3], {random.Range(-13.0f, 13.0f), 0.15f, random.Range(-13.0f, 8.0f)}, Vec3(0.3f));
    }
    // A juice splash.
    Object& splash = world.CreateObject("Splash");
    splash.transform().SetPosition({-8, 1.5f, 2.8f});
    // The splash does not go through Add and is not part of count. At 40 particles a second living
    // 0.8 s, about 32 are alive at once.
    ParticleSystem& particles = splash.AddComponent<ParticleSystem>();
    particles.emissionRate = 40.0f;
    particles.lifetime = 0.8f;
    particles.speed = 3.0f;
    particles.gravityModifier = 0.8f;
    particles.size = 0.18f;
    particles.colorStart = Color(1.0f, 0.62f, 0.1f, 1.0f);
    particles.colorEnd = Color(1.0f, 0.85f, 0.3f, 0.0f);
  }

  void AddAvatar(Vec3 position, int index) {
    Object& root = world.CreateObject("Avatar " + std::to_string(index));
    root.transform().SetLocal(position, EulerDegrees({0, 180.0f + index * 25.0f, 0}), Vec3(1.0f));
    // Puts an empty pivot at the joint and hangs the mesh below it by the offset, so turning the
    // pivot swings the limb about its joint and not its middle. A leg turns at height 0.65 with
    // its mesh 0.3 lower. Without a parent the pivot goes under the avatar's root.
    auto limb = [&](const char* name, Vec3 joint, const char* mesh, const char* material, Vec3 offset, Vec3 scale,
                    Object* parent) -> Object& {
      Object& pivot = world.CreateObject(name, parent ? parent : &root);
      pivot.transform().SetLocalPosition(joint);
      Add(mesh, material, offset, scale, &pivot);
      return pivot;
    };
    limb("Body", {0, 0.95f, 0}, "RoundedBox", "Shirt", {0, 0, 0}, {0.55f, 0.6f, 0.35f}, nullptr);
    limb("Head", {0, 1.5f, 0}, "Sphere", "Skin", {0, 0, 0}, Vec3(0.42f), nullptr);
    limb("LegL", {-0.14f, 0.65f, 0}, "Capsule", "Trousers", {0, -0.3f, 0}, {0.2f, 0.33f, 0.2f}, nullptr);
    limb("LegR", {0.14f, 0.65f, 0}, "Capsule", "Trousers", {0, -0.3f, 0}, {0.2f, 0.33f, 0.2f}, nullptr);
    limb("ArmL", {-0.36f, 1.2f, 0}, "Capsule", "Skin", {0, -0.25f, 0}, {0.15f, 0.28f, 0.15f}, nullptr);
    Object& armR = limb("ArmR", {0.36f, 1.2f, 0}, "Capsule", "Skin", {0, -0.25f, 0}, {0.15f, 0.28f, 0.15f}, nullptr);
    // Hung from the right arm's pivot, so the sword follows the arm. The blade is 0.8 long and
    // centred 0.4 ahead, so it starts at the grip.
    limb("Katana", {0, -0.5f, 0.05f}, "Box", "Steel", {0, 0, 0.4f}, {0.05f, 0.08f, 0.8f}, &armR);
    root.AddComponent<Swordsman>();
    Animator& animator = root.AddComponent<Animator>();
    std::string error;
    auto clip = [&](const char* name) { return AssetRef<AnimationClip>{name, world.assets().Load<AnimationClip>(name, error)}; };
    animator.states = {{"Hit", clip("AvatarHit")}, {"Run", clip("AvatarRun")}, {"Hold", clip("AvatarHoldIdle")},
                       {"Win", clip("AvatarVictory")}, {"", clip("AvatarIdle")}};
    const char* poses[] = {"Run", "Hit", "Hold", "Win"};
    // Indices 0 to 3 give Run, Hit, Hold and Win, so the four avatars have different flags set. A
    // name here must match one in the states above.
    animator.SetBool(poses[index % 4], true);
  }

  // Declared before the world so that it is destroyed after it: the world's renderers go while the
  // scene they were attached to still exists.
  RenderScene scene;
  World world;
  Screen screen;
  // Points at a component of the world's camera object, set in Build; not owned here.
  Camera* camera = nullptr;
  int count = 0;
};

void BM_BuildDrawList(benchmark::State& state) {
  Yard yard;
  yard.world.Advance(1.0f / 60.0f);
  // One list is rebuilt throughout, so creating and destroying it is not timed.
  DrawList list;
  for (auto _ : state) {
    list.Build(yard.scene, *yard.camera, {1280.0f, 720.0f});
    benchmark::DoNotOptimize(list.instanceCount());
  }
  state.counters["renderers"] = static_cast<double>(yard.scene.renderers().size());
  state.counters["groups"] = static_cast<double>(list.groups().size());
  state.counters["instances"] = static_cast<double>(list.instanceCount());
  state.counters["shadows"] = static_cast<double>(list.shadows().size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// With 100 renderers moved every frame, so their world matrices are recomputed.
void BM_BuildDrawListWithMovers(benchmark::State& state) {
  Yard yard;
  yard.world.Advance(1.0f / 60.0f);
  std::vector<Transform*> movers;
  // Taking every fifth of 500 renderers gives 100 movers spread over the yard's different kinds of
  // object. The pointers stay good because nothing is created or destroyed afterwards.
  for (std::size_t i = 0; i < yard.scene.renderers().size() && movers.size() < 100; i += 5) {
    movers.push_back(&yard.scene.renderers()[i]->transform());
  }
  DrawList list;
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.01f;
    // The shift is at most 0.001, enough to change the position while the view stays practically
    // the same. The cost of setting it is part of the measured time.
    for (Transform* mover : movers) mover->SetLocalPosition(mover->localPosition() + Vec3(std::sin(t) * 0.001f, 0, 0));
    list.Build(yard.scene, *yard.camera, {1280.0f, 720.0f});
    benchmark::DoNotOptimize(list.instanceCount());
  }
}
BENCHMARK(BM_BuildDrawListWithMovers)->Unit(benchmark::kMicrosecond);

// Whole frames (animate, build, draw, present) at 1280x720 without vsync; reports the median.
void BM_FrameOnXvfb(benchmark::State& state) {
  // The display has to be up before a window can be made. Without one the benchmark is skipped
  // with the reason.
  test::VirtualDisplay& display = test::VirtualDisplay::Ensure();
  if (!display.available()) {
    state.SkipWithError(("no X server: " + display.reason()).c_str());
    return;
  }
  std::string error;
  auto window = Window::Create({1280, 720, false, "render bench", false}, error);
  if (!window) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  auto renderer = Renderer::Create({static_cast<int>(state.range(0))}, error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  Yard yard;
  // Ten untimed frames take the first-use costs out of the measurement.
  for (int warm = 0; warm < 10; ++warm) {
    yard.world.Advance(1.0f / 60.0f);
    renderer->Render(yard.world, window->size());
    window->Swap();
  }
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    yard.world.Advance(1.0f / 60.0f);
    renderer->Render(yard.world, window->size());
    window->Swap();
    // Waits until the drawing is done. Without it the clock could stop while commands were still
    // queued.
    glFinish();
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  // The picture is taken after the timed loop. The frame is drawn again first, because the back
  // buffer's contents are undefined after a swap.
  if (const char* shot = std::getenv("JY_RENDER_SCREENSHOT")) {
    renderer->Render(yard.world, window->size());
    if (!renderer->SaveScreenshot(shot, error)) state.SkipWithError(error.c_str());
  }
  std::sort(frames.begin(), frames.end());
  // With an even number of frames this takes the upper of the two middle ones: of four, the third
  // fastest.
  const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
  state.counters["median_ms"] = median;
  // A median of 16 ms gives 62.5; with no frames the result is 0 instead of a division by zero.
  state.counters["median_fps"] = median > 0.0 ? 1000.0 / median : 0.0;
  state.counters["draw_calls"] = renderer->stats().drawCalls;
  state.SetLabel(window->glDescription());
  // Frees the renderer while the window it draws to still exists, and before the yard goes.
  renderer.reset();
}
// The driver draws on its own threads: two seconds of the wall clock, not of this thread's CPU.
BENCHMARK(BM_FrameOnXvfb)->Arg(0)->Arg(4)->ArgName("samples")->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace engine
