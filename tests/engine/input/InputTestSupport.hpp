#pragma once
// A world with an Input service stepped at a fixed 60 Hz, and a text snapshot of the input state
// so two runs can be compared frame by frame.
#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

namespace engine::test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct InputWorld {
  World world;
  Input input{world};

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Advance(kFrame);
  }
};

inline std::string Snapshot(const Input& input) {
  std::ostringstream out;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    if (input.IsKeyHeld(key) || input.WasKeyPressed(key) || input.WasKeyReleased(key)) {
      out << KeyName(key) << (input.IsKeyHeld(key) ? "H" : "") << (input.WasKeyPressed(key) ? "P" : "")
          << (input.WasKeyReleased(key) ? "R" : "") << ' ';
    }
  }
  for (int b = 0; b < kMouseButtonCount; ++b) {
    out << 'm' << b << input.IsMouseButtonHeld(b) << input.WasMouseButtonPressed(b) << input.WasMouseButtonReleased(b) << ' ';
  }
  out << "at " << input.mousePosition().x << ',' << input.mousePosition().y << " present " << input.mousePresent();
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& t = input.GetTouch(i);
    out << " | f" << t.fingerId << ' ' << EnumName(t.phase) << ' ' << t.position.x << ',' << t.position.y << " d"
        << t.deltaPosition.x << ',' << t.deltaPosition.y;
  }
  out << " stick " << input.gamepadStick().x << ',' << input.gamepadStick().y << " pad " << input.gamepadConnected();
  return out.str();
}

// A file path in the temporary folder unique to this process and test.
inline std::filesystem::path ScratchFile(const std::string& name) {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string file = "jy-input-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                     (info ? info->name() : "x") + "-" + name;
  for (char& c : file) {
    if (c == '/') c = '_';
  }
  return std::filesystem::temp_directory_path() / file;
}

}  // namespace engine::test
