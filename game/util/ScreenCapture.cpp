#include "game/util/ScreenCapture.hpp"

#include <filesystem>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/render/FrameCapture.hpp"
#include "game/util/Extensions.hpp"
#include "game/util/Utils.hpp"

namespace game {

void ScreenCapture::Describe(engine::TypeBuilder<ScreenCapture>& type) {
  type.Name("ScreenCapture");
  type.Field("captureScreenshotKey", &ScreenCapture::captureScreenshotKey);
  type.Field("format", &ScreenCapture::format);
  type.Field("folder", &ScreenCapture::folder);
}

void ScreenCapture::onFrame() {
  auto* input = world().Find<engine::Input>();
  if (!input || !input->WasKeyPressed(captureScreenshotKey)) return;
  if (auto* capture = world().Find<engine::FrameCapture>()) capture->RequestCapture(UniqueFilename());
}

std::string ScreenCapture::UniqueFilename() {
  if (folder.empty()) {
    // A built game has no authoring tool around it, so the data folder is used as it is.
    const auto* dataFolder = world().Find<engine::ApplicationDataFolder>();
    folder = (dataFolder ? dataFolder->path.string() : std::string(".")) + "/screenshots";
    std::filesystem::create_directories(folder);
  }
  return folder + "/screen_" + Utils::GetRandomString(10) + "." + Extensions::Parse(format);
}

}  // namespace game
