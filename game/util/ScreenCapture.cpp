#include "game/util/ScreenCapture.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"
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
  auto* capture = world().Find<engine::FrameCapture>();
  if (!capture) return;
  if (std::string file = UniqueFilename(); !file.empty()) capture->RequestCapture(std::move(file));
}

std::string ScreenCapture::UniqueFilename() {
  if (folder.empty()) {
    // A built game has no authoring tool around it, so the data folder is used as it is.
    const auto* dataFolder = world().Find<engine::ApplicationDataFolder>();
    const std::string wanted = (dataFolder ? dataFolder->path.string() : std::string(".")) + "/screenshots";
    // A screenshot is never worth the run: a folder that cannot be made costs this one, with a
    // warning, and is tried again on the next press.
    std::error_code code;
    std::filesystem::create_directories(wanted, code);
    if (code || !std::filesystem::is_directory(wanted, code)) {
      engine::LogWarning("screenshot not taken: cannot make the folder '" + wanted + "'" +
                         (code ? " (" + code.message() + ")" : std::string(" (a file of that name is in the way)")));
      return {};
    }
    folder = wanted;
  }
  return folder + "/screen_" + Utils::GetRandomString(10) + "." + Extensions::Parse(format);
}

}  // namespace game
