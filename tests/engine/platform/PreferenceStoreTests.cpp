#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlatformTestSupport.hpp"
#include "engine/platform/DurableFile.hpp"
#include "engine/platform/PreferenceStore.hpp"

namespace engine {
namespace {

using test::FileNames;
using test::LogCapture;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

bool IsCorruptName(const std::string& name) {
  static const std::regex pattern(R"(prefs\.json\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
  return std::regex_match(name, pattern);
}

std::vector<std::filesystem::path> CorruptFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const std::string& name : FileNames(folder)) {
    if (IsCorruptName(name)) found.push_back(folder / name);
  }
  return found;
}

nlohmann::json ReadJson(const std::filesystem::path& path) { return nlohmann::json::parse(ReadFile(path)); }

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(PreferenceStore, ValuesSurviveIntoTheNextInstance) {
  TempFolder temp;
  const std::filesystem::path folder = temp.path / "nested" / "juiceyard";
  {
    PreferenceStore store(folder);
    EXPECT_EQ(store.FilePath(), folder / "prefs.json");
    store.SetString("Money", "120");
    store.SetString("Name", "Zoë \"the\" picker\nline two");
    store.SetString("Empty", "");
    store.SetString("Gone", "soon");
    store.SetString("Money", "250");
    store.DeleteKey("Gone");
    store.DeleteKey("NeverThere");
    store.Save();
  }
  PreferenceStore reloaded(folder);
  EXPECT_EQ(reloaded.GetString("Money"), "250");
  EXPECT_EQ(reloaded.GetString("Name"), "Zoë \"the\" picker\nline two");
  EXPECT_EQ(reloaded.GetString("Empty"), "");
  EXPECT_TRUE(reloaded.HasKey("Empty"));
  EXPECT_FALSE(reloaded.HasKey("Gone"));
  EXPECT_EQ(reloaded.GetString("Gone"), std::nullopt);
  EXPECT_EQ(ReadJson(reloaded.FilePath()),
            (nlohmann::json{{"Money", "250"}, {"Name", "Zoë \"the\" picker\nline two"}, {"Empty", ""}}));
}

TEST(PreferenceStore, FlushedSaveIsOnDiskWithNoTemporaryFileLeft) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  store.SetString("Level", "3");
  store.Save();
  store.Flush();
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Level", "3"}}));
  EXPECT_EQ(FileNames(temp.path), (std::set<std::string>{"prefs.json"}));
}

TEST(PreferenceStore, BurstOfSavesEndsWithTheNewestValue) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  for (int i = 0; i <= 500; ++i) {
    store.SetString("Counter", std::to_string(i));
    store.Save();
  }
  store.Flush();
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Counter", "500"}}));
  EXPECT_EQ(PreferenceStore(temp.path).GetString("Counter"), "500");
  EXPECT_EQ(FileNames(temp.path), (std::set<std::string>{"prefs.json"}));
}

TEST(PreferenceStore, UnchangedStoreIsNotRewritten) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  store.SetString("Sound", "on");
  store.Save();
  store.Flush();
  const ino_t first = InodeOf(store.FilePath());
  store.Save();
  store.Flush();
  EXPECT_EQ(InodeOf(store.FilePath()), first) << "each durable write renames a new file into place";
  store.SetString("Sound", "off");
  store.Save();
  store.Flush();
  EXPECT_NE(InodeOf(store.FilePath()), first);
}

TEST(PreferenceStore, InvalidUtf8IsSavedWithoutThrowing) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  store.SetString("Raw", "ok\xff");
  store.Save();
  store.Flush();
  EXPECT_TRUE(ReadJson(store.FilePath()).contains("Raw"));
}

struct UnreadableCase {
  const char* label;
  std::string bytes;
  std::string reason;
};

TEST(PreferenceStore, UnreadableFileIsMovedAsideIntactWithOneWarning) {
  const UnreadableCase cases[] = {
      {"not JSON", "{\"Money\": \"12", "not valid JSON"},
      {"empty file", "", "not valid JSON"},
      {"array", "[\"Money\", \"12\"]", "top level is an array"},
      {"bare string", "\"Money\"", "top level is a string"},
      {"number value", "{\"Money\": \"1\", \"Level\": 3}", "\"Level\" is a number"},
      {"null value", "{\"Money\": null}", "\"Money\" is null"},
      {"nested object", "{\"Money\": {\"amount\": \"12\"}}", "\"Money\" is an object"},
      // The reader throws out_of_range, not parse_error, for this one.
      {"number beyond a double", "{\"Money\": \"1\", \"Level\": 66666e6666}", "not valid JSON"},
      // Deep enough to overflow the stack of anything that walks it level by level.
      {"deeply nested", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 128 levels"},
      {"deeply nested value", "{\"Money\": " + std::string(10000, '[') + std::string(10000, ']') + "}",
       "nested deeper than 128 levels"},
  };
  for (const UnreadableCase& testCase : cases) {
    SCOPED_TRACE(testCase.label);
    TempFolder temp;
    const std::filesystem::path file = temp.path / "prefs.json";
    WriteFile(file, testCase.bytes);
    LogCapture log;

    PreferenceStore store(temp.path);

    const std::vector<std::string> warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(testCase.reason), std::string::npos) << warnings[0];
    EXPECT_FALSE(store.HasKey("Money"));
    const std::vector<std::filesystem::path> aside = CorruptFiles(temp.path);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];
    EXPECT_EQ(ReadFile(aside[0]), testCase.bytes);
    EXPECT_FALSE(std::filesystem::exists(file));

    store.SetString("Money", "5");
    store.Save();
    store.Flush();
    EXPECT_EQ(ReadJson(file), (nlohmann::json{{"Money", "5"}}));
    EXPECT_EQ(ReadFile(aside[0]), testCase.bytes);
  }
}

TEST(PreferenceStore, EachUnreadableFileGetsItsOwnName) {
  TempFolder temp;
  LogCapture log;
  WriteFile(temp.path / "prefs.json", "first");
  { PreferenceStore store(temp.path); }
  WriteFile(temp.path / "prefs.json", "second");
  { PreferenceStore store(temp.path); }

  const std::vector<std::filesystem::path> aside = CorruptFiles(temp.path);
  ASSERT_EQ(aside.size(), 2u);
  std::set<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
  EXPECT_EQ(log.Warnings().size(), 2u);
}

// A folder where the temporary file should go makes every write fail, even for root.
TEST(PreferenceStore, FailedWritesWarnOncePerStreakAndKeepThePreviousFile) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  const std::filesystem::path blocker = DurableTempPath(store.FilePath());
  store.SetString("Money", "1");
  store.Save();
  store.Flush();
  LogCapture log;

  std::filesystem::create_directory(blocker);
  for (const char* money : {"2", "3"}) {
    store.SetString("Money", money);
    store.Save();
    store.Flush();
  }
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find(store.FilePath().string()), std::string::npos) << log.Warnings()[0];
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Money", "1"}}));

  std::filesystem::remove(blocker);
  store.Save();
  store.Flush();
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Money", "3"}})) << "an unchanged store is retried after a failure";
  EXPECT_EQ(log.Warnings().size(), 1u);

  std::filesystem::create_directory(blocker);
  store.SetString("Money", "4");
  store.Save();
  store.Flush();
  EXPECT_EQ(log.Warnings().size(), 2u) << "a new streak warns again";
  std::filesystem::remove(blocker);
}

// The game tells the player at exit whether the profile reached the disk; a failed write must not read as saved.
TEST(PreferenceStore, SavedToDiskTellsWhetherTheFileHoldsTheNewestSave) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  const std::filesystem::path blocker = DurableTempPath(store.FilePath());
  store.SetString("Money", "1");
  store.Save();
  store.Flush();
  EXPECT_TRUE(store.IsSavedToDisk());
  LogCapture log;

  std::filesystem::create_directory(blocker);
  store.SetString("Money", "2");
  store.Save();
  store.Flush();
  EXPECT_FALSE(store.IsSavedToDisk());
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Money", "1"}}));

  std::filesystem::remove(blocker);
  store.Save();
  store.Flush();
  EXPECT_TRUE(store.IsSavedToDisk());
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Money", "2"}}));
}

TEST(PreferenceStore, ReadOnlyFolderWarnsAndKeepsThePreviousFile) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  store.SetString("Money", "1");
  store.Save();
  store.Flush();

  std::filesystem::permissions(temp.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::filesystem::path probe = temp.path / "probe";
  WriteFile(probe, "x");
  if (std::filesystem::exists(probe)) {
    std::filesystem::permissions(temp.path, std::filesystem::perms::owner_all);
    GTEST_SKIP() << "folder permissions are not enforced for this user (running as root?)";
  }
  LogCapture log;
  store.SetString("Money", "2");
  store.Save();
  store.Flush();
  std::filesystem::permissions(temp.path, std::filesystem::perms::owner_all);

  EXPECT_EQ(log.Warnings().size(), 1u);
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Money", "1"}}));
  EXPECT_EQ(FileNames(temp.path), (std::set<std::string>{"prefs.json"}));
}

}  // namespace
}  // namespace engine
