#pragma once
// Shared by the overlay tests: a scene-file style field reader, a counting component with a
// bindable operation, scratch folders with tiny PNGs, and captured warnings.
#include <stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/RectTransform.hpp"

#include "TempFolder.hpp"

namespace engine::test {

// Reads component fields from JSON as a scene file would: errors carry the field name, and
// references resolve once everything is read.
class FieldReader : public ReadContext {
 public:
  explicit FieldReader(World& world) : world_(world) {}

  void Read(Component& component, const Json& fields) {
    for (const auto& [name, value] : fields.items()) {
      const FieldInfo* field = component.type().FindField(name);
      if (!field) {
        errors.push_back(name + ": unknown field");
        continue;
      }
      field_ = name;
      field->read(component, value, *this);
    }
  }

  void ResolveReferences() {
    for (auto& deferred : deferred_) {
      const auto hash = deferred.path.find('#');
      const std::string objectPath = deferred.path.substr(0, hash);
      const std::string componentType = hash == std::string::npos ? "" : deferred.path.substr(hash + 1);
      Object* target = world_.Find(objectPath);
      if (!target) {
        errors.push_back(deferred.field + ": no object \"" + objectPath + "\"");
        continue;
      }
      if (std::string error = deferred.bind(*target, componentType); !error.empty()) errors.push_back(deferred.field + ": " + error);
    }
    deferred_.clear();
  }

  void Fail(std::string message) override { errors.push_back(field_ + ": " + message); }
  void DeferReference(std::string path, Binder bind) override { deferred_.push_back({field_, std::move(path), std::move(bind)}); }
  AssetLibrary& assets() override { return world_.assets(); }

  std::vector<std::string> errors;

 private:
  struct Deferred {
    std::string field;
    std::string path;
    Binder bind;
  };
  World& world_;
  std::string field_;
  std::vector<Deferred> deferred_;
};

// Something a button can be bound to.
class Counter : public Component {
 public:
  void Increment() { ++count; }
  void Reset() { count = 0; }
  static void Describe(TypeBuilder<Counter>& type) {
    type.Name("Counter");
    type.Field("count", &Counter::count);
    type.Operation("Increment", &Counter::Increment);
    type.Operation("Reset", &Counter::Reset);
  }
  int count = 0;
};

// An element anchored at the bottom-left corner of its parent, covering `position`..+`size`.
inline Object& MakeElement(World& world, std::string name, Object& parent, Vec2 position, Vec2 size) {
  Object& object = world.CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
  rect.pivot = Vec2(0.0f);
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return object;
}

using testsupport::TempFolder;

// A one-colour RGBA PNG.
inline void WritePng(const std::filesystem::path& file, int width, int height, std::array<unsigned char, 4> rgba) {
  std::filesystem::create_directories(file.parent_path());
  std::vector<unsigned char> pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  ASSERT_NE(stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4), 0) << file;
}

class LogCapture {
 public:
  LogCapture() {
    previous_ = SetLogSink([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Info) warnings.emplace_back(message);
    });
  }
  ~LogCapture() { SetLogSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> warnings;

 private:
  LogSink previous_;
};

}  // namespace engine::test
