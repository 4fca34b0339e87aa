#pragma once
// A game test world with the engine services the avatar reaches (input, physics, a silent
// mixer), every component type registered and the real assets a test asks for copied in.
#include <memory>
#include <string>
#include <vector>

#include "GameTestWorld.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace testing_support {

class PlayerTestWorld {
 public:
  // The test scene is "Test", first in the build list; the list's length sets the level cycle.
  explicit PlayerTestWorld(const std::string& label, const std::vector<std::string>& buildList = {"Test", "Other"});
  ~PlayerTestWorld();

  // Copies files or folders of the game's assets (e.g. "prefabs", "materials.json").
  void CopyGameAssets(const std::vector<std::string>& relativePaths);
  // Writes the scene ("Test" or "Other", the build's list) and loads it; fails the test with
  // the loader's message otherwise.
  bool LoadScene(const std::string& name, const engine::Json& scene);
  // Text would silently become one JSON string: parse it first.
  bool LoadScene(const std::string& name, const char* text) = delete;
  bool LoadScene(const std::string& name, const std::string& text) = delete;

  // Loop
  // One frame of exactly one physics step.
  void Step(int count = 1);
  void Frames(int count, float step = 1.0f / 60.0f) { game.Frames(count, step); }

  engine::World& world() { return *game.world; }
  engine::Object& Get(const std::string& path);

  GameTestWorld game;
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<engine::AudioMixer> mixer;
};

}  // namespace testing_support
