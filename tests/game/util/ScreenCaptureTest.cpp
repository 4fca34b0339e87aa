/*
 * Checks how ScreenCapture::UniqueFilename settles on a folder and builds a name; no picture is
 * taken. With no folder set, the first call makes "screenshots" under the data folder and later
 * calls do not make it again. A folder set beforehand is used untouched, and one that cannot be
 * made yields an empty name and a warning.
 */
#include <gtest/gtest.h>

#include <fstream>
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
  // The folder becomes part of a regex below, so its special characters are escaped first: "a.b"
  // turns into "a\.b" and the dot matches only a dot.
  const std::string folder = (t.dataFolder / "screenshots").string();
  EXPECT_TRUE(std::regex_match(first, std::regex(std::regex_replace(folder, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                                                 "/screen_[a-z0-9]{10}\\.png")))
      << first;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Removes only an empty directory, so this also relies on UniqueFilename having written no file
  // there.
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

// A "screenshots" that is a plain file (or any folder that cannot be made) costs the screenshot,
// with one warning, and nothing else; the folder is tried again on the next press.
TEST(ScreenCapture, AFolderThatCannotBeMadeWarnsOnceAndGivesNoName) {
  testing_support::GameTestWorld t("capture-blocked");
  t.scenes();
  // The data folder must exist first, or the blocking file on the next line could not be created.
  std::filesystem::create_directories(t.dataFolder);
  std::ofstream(t.dataFolder / "screenshots") << "not a folder";
  auto& capture = t.world->CreateObject("Tools").AddComponent<game::ScreenCapture>();
  // Drops anything logged during setup, so the count below belongs to UniqueFilename alone.
  t.warnings.clear();
  std::string name = "unset";
  EXPECT_NO_THROW(name = capture.UniqueFilename());
  EXPECT_EQ(name, "");
  ASSERT_EQ(t.warnings.size(), 1u);
  EXPECT_NE(t.warnings[0].find((t.dataFolder / "screenshots").string()), std::string::npos) << t.warnings[0];
  // The folder stays unset after the failure, which goes with the second call below trying again.
  EXPECT_TRUE(capture.folder.empty());

  std::filesystem::remove(t.dataFolder / "screenshots");
  name = capture.UniqueFilename();
  EXPECT_FALSE(name.empty());
  EXPECT_TRUE(std::filesystem::is_directory(t.dataFolder / "screenshots"));
  EXPECT_EQ(t.warnings.size(), 1u);
}

}  // namespace
