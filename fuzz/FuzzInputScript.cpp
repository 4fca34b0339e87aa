// Input scripts: any text either reads as a script or fails with a message naming the line; a
// script that reads plays into Input, and each of its events survives being recorded again.
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventFormat.hpp"
#include "engine/input/InputScript.hpp"

namespace {

void CheckRecordedFormReads(const engine::InputScript& script) {
  for (const engine::FramedInputEvent& framed : script.events()) {
    engine::FramedInputEvent reread;
    std::string problem;
    const engine::Json recorded = engine::InputEventToJson(framed.event, framed.frame);
    if (!engine::InputEventFromJson(recorded, reread, problem)) std::abort();
  }
}

// A few frames of play, so queued events go through the same path SDL events take.
void Play(std::unique_ptr<engine::InputScript> script) {
  engine::World world;
  engine::Input input(world);
  input.AttachScript(std::move(script));
  for (int frame = 0; frame < 4; ++frame) world.RunFrame(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Parse(fuzzing::AsText(data, size), "fuzz", error);
  if (!script) {
    if (error.empty()) std::abort();
    return 0;
  }
  CheckRecordedFormReads(*script);
  Play(std::make_unique<engine::InputScript>(std::move(*script)));
  return 0;
}
