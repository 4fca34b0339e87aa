#include <gtest/gtest.h>

#include <regex>

#include "GameTestWorld.hpp"
#include "game/util/ScreenCapture.hpp"

namespace {

TEST(ScreenCapture, NamesFilesUnderTheDataFolderOnce) {
  testing_support::GameTestWorld t("capture");
  t.scenes();
  auto& capture = t.world->CreateObject("Tools").AddComponent<game::ScreenCapture>();
  EXPECT_EQ(capture.captureScreenshotKey, engine::Key::K);
  const std::string first = capture.UniqueFilename();
  const std::string folder = (t.dataFolder / "screenshots").string();
  EXPECT_TRUE(std::regex_match(first, std::regex(std::regex_replace(folder, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                                                 "/screen_[a-z0-9]{10}\\.png")))
      << first;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  std::filesystem::remove(folder);
  capture.UniqueFilename();
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder is made on first use only";
}

TEST(ScreenCapture, AFolderSetInTheSceneIsUsedAsItIs) {
  testing_support::GameTestWorld t("capture-set");
  t.scenes();
  auto& capture = t.world->CreateObject("Tools").AddComponent<game::ScreenCapture>();
  capture.folder = (t.root / "shots").string();
  capture.format = game::ScreenCapture::Format::JPG;
  const std::string name = capture.UniqueFilename();
  EXPECT_EQ(name.rfind(capture.folder + "/screen_", 0), 0u);
  EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
  EXPECT_FALSE(std::filesystem::exists(t.root / "shots"));
}

}  // namespace
