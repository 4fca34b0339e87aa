/*
 * Checks how the default data folder is picked from the environment and how a folder is created on
 * disk. The first test walks a table of XDG_DATA_HOME and HOME values, held by scoped overrides so
 * that one row cannot leak into the next. The second works in a scratch folder and checks the
 * error text as well as the result.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestSupport.hpp"
#include "engine/platform/DataFolder.hpp"

namespace engine {
namespace {

// Sets (or unsets, for nullopt) one environment variable and puts the old value back.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, std::optional<std::string> value) : name(name) {
    // The old value is copied into a string first, because the setenv below may invalidate the
    // pointer getenv returned. A variable that was not set leaves previous empty.
    if (const char* old = std::getenv(name)) previous = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentOverride() {
    if (previous) {
      ::setenv(name, previous->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  // Used again in the destructor, so the characters must outlive this object; the callers pass
  // string literals.
  const char* name;
  std::optional<std::string> previous;
};

struct DefaultFolderCase {
  const char* label;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::filesystem::path expected;
};

TEST(DataFolder, DefaultFollowsXdgDataHomeThenHomeThenWorkingFolder) {
  const DefaultFolderCase cases[] = {
      {"absolute XDG wins", "/xdg/data", "/home/ada", "/xdg/data/juiceyard"},
      {"relative XDG is ignored", "rel/data", "/home/ada", "/home/ada/.local/share/juiceyard"},
      {"empty XDG is ignored", "", "/home/ada", "/home/ada/.local/share/juiceyard"},
      {"no XDG", std::nullopt, "/home/ada", "/home/ada/.local/share/juiceyard"},
      {"neither set", std::nullopt, std::nullopt, "./juiceyard-data"},
      {"both empty", "", "", "./juiceyard-data"},
  };
  for (const DefaultFolderCase& testCase : cases) {
    EnvironmentOverride xdg("XDG_DATA_HOME", testCase.xdgDataHome);
    EnvironmentOverride home("HOME", testCase.home);
    EXPECT_EQ(DefaultDataFolder(), testCase.expected) << testCase.label;
  }
}

TEST(DataFolder, EnsureFolderCreatesParentsAndReportsWhatIsInTheWay) {
  test::TempFolder temp;
  std::string error;
  const std::filesystem::path nested = temp.path / "a" / "b" / "juiceyard";
  EXPECT_TRUE(EnsureFolder(nested, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(EnsureFolder(nested, &error)) << "an existing folder is fine";

  const std::filesystem::path blocker = temp.path / "file";
  test::WriteFile(blocker, "x");
  EXPECT_FALSE(EnsureFolder(blocker / "juiceyard", &error));
  EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;
  // Here the file sits at the requested path itself, not at one of its parents.
  EXPECT_FALSE(EnsureFolder(blocker, &error));
  EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
