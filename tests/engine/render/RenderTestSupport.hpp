#pragma once
// A world with the render layer's assets and a RenderScene, plus captured warnings and a read
// context that records failures, shared by the render tests.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderRegistration.hpp"
#include "engine/render/RenderScene.hpp"

namespace engine::test {

class WarningCapture {
 public:
  WarningCapture() {
    previous_ = SetLogSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
  }
  ~WarningCapture() { SetLogSink(std::move(previous_)); }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

  std::vector<std::string> warnings;

 private:
  LogSink previous_;
};

// Reads fields the way the scene loader does and keeps every failure.
class RecordingReadContext : public ReadContext {
 public:
  explicit RecordingReadContext(AssetLibrary& assets) : assets_(assets) {}
  void Fail(std::string message) override { failures.push_back(std::move(message)); }
  void DeferReference(std::string path, Binder) override { failures.push_back("unexpected reference " + path); }
  AssetLibrary& assets() override { return assets_; }

  std::vector<std::string> failures;

 private:
  AssetLibrary& assets_;
};

// The scene is declared before the world so it outlives it, as the host does.
class RenderWorldTest : public ::testing::Test {
 protected:
  RenderWorldTest() {
    world.assets().SetRoot(JY_RENDER_FIXTURES_DIR);
    RegisterRenderAssets(world.assets());
    scene.Attach(world);
  }

  template <class A>
  AssetRef<A> Load(const std::string& name) {
    std::string error;
    AssetRef<A> ref{name, world.assets().Load<A>(name, error)};
    EXPECT_TRUE(ref) << error;
    return ref;
  }

  // Runs `frames` frames of `seconds` each.
  void Step(float seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Advance(seconds);
  }

  RenderScene scene;
  World world;
};

// A scratch assets root, removed afterwards.
class ScratchAssets {
 public:
  ScratchAssets() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() /
           ("jy-render-" + std::to_string(::getpid()) + "-" + (info ? std::string(info->name()) : "x"));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "animations");
  }
  ~ScratchAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(root / relative, std::ios::binary | std::ios::trunc) << text;
  }

  std::filesystem::path root;
};

}  // namespace engine::test
