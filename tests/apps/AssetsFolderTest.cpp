// Where the game looks for its assets when no --assets is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameServices.hpp"
#include "TempFolder.hpp"

namespace {

// Parent folders come first, since opening an ofstream does not create them.
void Touch(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "{}";
}

// Sets JUICEYARD_ASSETS for one scope, or unsets it when given null, and puts the earlier state
// back on destruction so that no test changes the environment of the next.
class ScopedAssetsVariable {
 public:
  explicit ScopedAssetsVariable(const char* value) {
    // Copied into a string, as the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv("JUICEYARD_ASSETS")) previous_ = old;
    had_ = std::getenv("JUICEYARD_ASSETS") != nullptr;
    if (value) {
      ::setenv("JUICEYARD_ASSETS", value, 1);
    } else {
      ::unsetenv("JUICEYARD_ASSETS");
    }
  }
  ~ScopedAssetsVariable() {
    if (had_) {
      ::setenv("JUICEYARD_ASSETS", previous_.c_str(), 1);
    } else {
      ::unsetenv("JUICEYARD_ASSETS");
    }
  }

 private:
  std::string previous_;
  // Tells a variable that was set but empty from one that was not set; previous_ is empty in both
  // cases.
  bool had_ = false;
};

TEST(AssetsFolder, AnInstalledExecutableReadsTheShareFolderOfItsPrefix) {
  testsupport::TempFolder prefix("installed");
  Touch(prefix.path / "share" / "juiceyard" / "scenes" / "build.json");
  EXPECT_EQ(juiceyard::InstalledAssetsFolder(prefix.path / "games" / "juiceyard"), prefix.path / "share" / "juiceyard");
}

TEST(AssetsFolder, AShareFolderWithoutABuildListIsNotAnInstallation) {
  testsupport::TempFolder prefix("half-installed");
  std::filesystem::create_directories(prefix.path / "share" / "juiceyard" / "scenes");
  // The share folder exists and has content, so only the absent scenes/build.json can make the
  // result empty.
  Touch(prefix.path / "share" / "juiceyard" / "materials.json");
  EXPECT_TRUE(juiceyard::InstalledAssetsFolder(prefix.path / "games" / "juiceyard").empty());
  EXPECT_TRUE(juiceyard::InstalledAssetsFolder(prefix.path / "elsewhere" / "juiceyard").empty());
}

TEST(AssetsFolder, TheEnvironmentWinsAndOtherwiseTheBuildTreeReadsTheSourceAssets) {
  {
    const ScopedAssetsVariable variable("/somewhere/assets");
    EXPECT_EQ(juiceyard::DefaultAssetsFolder(), "/somewhere/assets");
  }
  // The first guard has already ended with its block; otherwise both would be alive at once.
  const ScopedAssetsVariable variable(nullptr);
  // This test runs from the build tree, which has no share folder beside it.
  EXPECT_EQ(juiceyard::DefaultAssetsFolder(), std::filesystem::path(JY_ASSETS_DIR));
}

}  // namespace
