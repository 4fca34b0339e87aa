/*
 * Exercises the preference store against real files in scratch folders: what it loads when
 * constructed, what a save leaves on disk, and what happens when something is in the way. The
 * usual path is to set values, call Save and then Flush, and only then look at the disk or at
 * IsSavedToDisk. Trouble is made with plain file system objects, such as a folder, FIFO or link
 * under the store's file name or its temporary name. LogCapture is created just before the step
 * under test, so its count leaves out the setup.
 */
#include <functional>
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

// Returns 0 when stat fails. stat follows links, so a link gives the inode of its target.
ino_t InodeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(PreferenceStore, ValuesSurviveIntoTheNextInstance) {
  TempFolder temp;
  const std::filesystem::path folder = temp.path / "nested" / "juiceyard";
  {
    // Save is not followed by Flush in this block, so the values must be on disk by the time the
    // destructor has run.
    PreferenceStore store(folder);
    EXPECT_EQ(store.FilePath(), folder / "prefs.json");
    store.SetString("Money", "120");
    store.SetString("Name", "Zoë \"the\" picker\nline two");
    // An empty value is still a value: it comes back as an empty string with HasKey true, while a
    // deleted key reads as nullopt.
    store.SetString("Empty", "");
    store.SetString("Gone", "soon");
    store.SetString("Money", "250");
    store.DeleteKey("Gone");
    // Deleting a key that was never set is allowed and leaves no trace in the file.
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
  // The bound is inclusive, so 501 saves are made and the last value is 500. How many of them
  // reach the disk is left open; only the last one has to win.
  for (int i = 0; i <= 500; ++i) {
    store.SetString("Counter", std::to_string(i));
    store.Save();
  }
  store.Flush();
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Counter", "500"}}));
  // A second store reads the folder while the first is still alive, which works because Flush has
  // already put the file in place.
  EXPECT_EQ(PreferenceStore(temp.path).GetString("Counter"), "500");
  EXPECT_EQ(FileNames(temp.path), (std::set<std::string>{"prefs.json"}));
}

TEST(PreferenceStore, UnchangedStoreIsNotRewritten) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  store.SetString("Sound", "on");
  store.Save();
  store.Flush();
  // The inode shows whether a write took place even when the content is the same. The old file
  // still exists while its replacement is written, so the two cannot share a number.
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
  // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on it by default. Only
  // the key is checked afterwards, so what the value turns into is left open.
  store.SetString("Raw", "ok\xff");
  store.Save();
  store.Flush();
  EXPECT_TRUE(ReadJson(store.FilePath()).contains("Raw"));
}

// One broken prefs.json: its exact bytes, and a fragment that the warning must contain.
struct UnreadableCase {
  const char* label;
  std::string bytes;
  std::string reason;
};

// Each row gets a fresh store in its own folder. The file must move to a corrupt name byte for
// byte, a single warning must name both paths and the reason, and the store must start empty yet
// be able to save. One bad value rejects the whole file: in the "number value" row Money is a
// proper string, but it is not loaded either.
TEST(PreferenceStore, UnreadableFileIsMovedAsideIntactWithOneWarning) {
  const UnreadableCase cases[] = {
      {"not JSON", "{\"Money\": \"12", "not valid JSON"},
      // The parser quotes what it last read; the warning quotes only its start.
      {"long text never closed", "{\"Money\": \"" + std::string(900000, 'x'), "not valid JSON"},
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
    // Has to exist before the store, because the file is read, and the warning given, in the
    // store's constructor.
    LogCapture log;

    PreferenceStore store(temp.path);

    const std::vector<std::string> warnings = log.Warnings();
    // ASSERT rather than EXPECT, since the next lines index into the vector.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0].substr(0, 500);
    EXPECT_NE(warnings[0].find(testCase.reason), std::string::npos) << warnings[0].substr(0, 500);
    // The row with 900000 characters puts this to the test: a message quoting all of that text
    // would be far over the limit.
    EXPECT_LT(warnings[0].size(), 1000u) << "one readable line";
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
    // The new save must leave the copy that was set aside untouched.
    EXPECT_EQ(ReadFile(aside[0]), testCase.bytes);
  }
}

// The two stores run right after each other, quite possibly within one second, so a time stamp in
// seconds would not be enough to keep the names apart. Comparing the contents as a set leaves open
// which file got which name.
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

  // The folder goes in only after one save has worked, so there is a previous file to keep.
  std::filesystem::create_directory(blocker);
  // Both saves fail, as one streak: the file stays at 1, memory ends at 3, and there is one
  // warning for the two.
  for (const char* money : {"2", "3"}) {
    store.SetString("Money", money);
    store.Save();
    store.Flush();
  }
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find(store.FilePath().string()), std::string::npos) << log.Warnings()[0];
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Money", "1"}}));

  std::filesystem::remove(blocker);
  // Nothing was set since the failed save. The store must remember that 3 never reached the disk,
  // or its rule of not rewriting an unchanged store would swallow this retry.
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
  // A readable file does exist here, but it holds 1 while the newest save was 2, so the answer has
  // to be no.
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

  // Without write permission nothing can be created in the folder or renamed into it, while the
  // existing file can still be read.
  std::filesystem::permissions(temp.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::filesystem::path probe = temp.path / "probe";
  WriteFile(probe, "x");
  // Root is not bound by the permission bits, so the probe gets written and the test would prove
  // nothing. Write access is given back before skipping, so the scratch folder is not left locked.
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

// What lies under the file's name when it is not a plain file, or not one of ours: each is set
// aside as it is (a FIFO stays a FIFO, a link stays a link) and the first save writes a plain file.
TEST(PreferenceStore, OnlyARegularFileOfModestSizeIsRead) {
  // make puts the odd object at the path of prefs.json before the store is built; reason is a
  // fragment of the expected warning.
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;
  };
  // Reading /dev/zero would never reach an end. The large file is 14 bytes of JSON plus 2 << 20 =
  // 2097152 spaces. The NUL row passes its length, as a string built from the literal alone would
  // stop at the NUL: 14 bytes, the NUL at offset 14, then 14 more make 29.
  const Case cases[] = {
      {"FIFO", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "it is a FIFO"},
      {"link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "it is a device"},
      {"folder", [](const auto& file) { std::filesystem::create_directory(file); }, "it is a folder"},
      {"two megabytes", [](const auto& file) { WriteFile(file, "{\"Money\": \"1\"}" + std::string(2 << 20, ' ')); },
       "more than the 1048576 allowed"},
      // The parser would stop at the NUL and take the first object alone.
      {"NUL byte", [](const auto& file) { WriteFile(file, std::string("{\"Money\": \"1\"}\0{\"Level\": \"3\"}", 29)); },
       "NUL byte at offset 14"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.label);
    TempFolder temp;
    const std::filesystem::path file = temp.path / "prefs.json";
    testCase.make(file);
    // symlink_status does not follow links, so the link row records a link and not the device
    // behind it. The same call on the file set aside shows that the object itself was moved.
    const std::filesystem::file_type type = std::filesystem::symlink_status(file).type();
    LogCapture log;

    // Has to be running before the store is built: opening a FIFO for reading blocks until a
    // writer comes, and the constructor would hang. If the unblocker has to step in, Finish
    // returns true and the test fails.
    test::FifoUnblocker unblocker(file);
    PreferenceStore store(temp.path);
    EXPECT_FALSE(unblocker.Finish()) << "reading the file blocked";

    const std::vector<std::string> warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0].substr(0, 500);
    EXPECT_NE(warnings[0].find(testCase.reason), std::string::npos) << warnings[0].substr(0, 500);
    EXPECT_LT(warnings[0].size(), 1000u) << "one readable line";
    EXPECT_FALSE(store.HasKey("Money"));
    const std::vector<std::filesystem::path> aside = CorruptFiles(temp.path);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::symlink_status(aside[0]).type(), type) << "set aside as it was";

    store.SetString("Money", "5");
    store.Save();
    store.Flush();
    // Checked without following links, so a link to a plain file would not pass.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    EXPECT_EQ(ReadJson(file), (nlohmann::json{{"Money", "5"}}));
  }
}

TEST(PreferenceStore, ASaveMakesTheDataFolderAgainWhenItWasRemoved) {
  TempFolder temp;
  const std::filesystem::path folder = temp.path / "juiceyard";
  PreferenceStore store(folder);
  store.SetString("Money", "1180");
  store.Save();
  store.Flush();
  LogCapture log;

  std::filesystem::remove_all(folder);
  // Nothing changed since the last save, so the store has to notice that its file is gone instead
  // of skipping the write.
  store.Save();
  store.Flush();
  EXPECT_TRUE(store.IsSavedToDisk());
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Money", "1180"}})) << "an unchanged store is written again";

  std::filesystem::remove_all(folder);
  store.SetString("Level", "30");
  store.Save();
  store.Flush();
  EXPECT_TRUE(store.IsSavedToDisk());
  // Only Level was set after the removal, but Money has to be there too: a save writes the whole
  // store, not just what changed.
  EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Money", "1180"}, {"Level", "30"}}));
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

TEST(PreferenceStore, AFailedFirstSaveDoesNotClaimAPreviousFile) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  // Blocks the temporary name before the very first save, so there has been no prefs.json at any
  // point and the warning must say so.
  std::filesystem::create_directory(DurableTempPath(store.FilePath()));
  LogCapture log;
  store.SetString("Money", "1");
  store.Save();
  store.Flush();
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_EQ(log.Warnings()[0].find("keeping the previous file"), std::string::npos) << log.Warnings()[0];
  EXPECT_NE(log.Warnings()[0].find("there is no previous file"), std::string::npos) << log.Warnings()[0];
}

// The temporary name is the store's own: a FIFO there must not stall the save, and a link there
// must not carry the bytes elsewhere.
TEST(PreferenceStore, WhateverLiesUnderTheTemporaryNameIsReplaced) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path& temp, const std::filesystem::path& outside)> make;
  };
  const Case cases[] = {
      {"FIFO", [](const auto& temp, const auto&) { ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0); }},
      {"link", [](const auto& temp, const auto& outside) { std::filesystem::create_symlink(outside, temp); }},
      {"stale file", [](const auto& temp, const auto&) { WriteFile(temp, "half a save"); }},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.label);
    TempFolder temp;
    const std::filesystem::path outside = temp.path / "outside.txt";
    WriteFile(outside, "not the store's");
    const std::filesystem::path folder = temp.path / "data";
    // The constructor has to create the data folder, because make puts its object in there before
    // the first save.
    PreferenceStore store(folder);
    const std::filesystem::path staged = DurableTempPath(store.FilePath());
    testCase.make(staged, outside);

    // Opening a FIFO for writing can block until a reader comes; the unblocker acts as that reader
    // if the save gets stuck.
    test::FifoUnblocker unblocker(staged);
    store.SetString("Money", "7");
    store.Save();
    store.Flush();
    EXPECT_FALSE(unblocker.Finish()) << "the save blocked";

    EXPECT_TRUE(store.IsSavedToDisk());
    EXPECT_EQ(ReadJson(store.FilePath()), (nlohmann::json{{"Money", "7"}}));
    // In the link row, a write through the temporary name would have ended up in this file.
    EXPECT_EQ(ReadFile(outside), "not the store's");
    EXPECT_EQ(FileNames(folder), (std::set<std::string>{"prefs.json"}));
  }
}

TEST(PreferenceStore, ALinkedFileIsReadAndWrittenThroughItsLink) {
  TempFolder temp;
  const std::filesystem::path folder = temp.path / "data";
  const std::filesystem::path synced = temp.path / "synced";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(synced);
  WriteFile(synced / "juiceyard.json", "{\"Money\": \"1\"}");
  // A relative target is resolved from the folder that holds the link, so this leads from data to
  // its neighbour synced, whatever the working folder is.
  std::filesystem::create_symlink("../synced/juiceyard.json", folder / "prefs.json");

  PreferenceStore store(folder);
  EXPECT_EQ(store.GetString("Money"), "1");
  store.SetString("Money", "2");
  store.Save();
  store.Flush();

  EXPECT_TRUE(store.IsSavedToDisk());
  // Renaming a new file over prefs.json itself would turn the link into a plain file and leave the
  // synced copy at 1.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "prefs.json"));
  EXPECT_EQ(ReadJson(synced / "juiceyard.json"), (nlohmann::json{{"Money", "2"}}));
  EXPECT_EQ(FileNames(folder), (std::set<std::string>{"prefs.json"}));
  // A temporary file next to the link's target would show up here.
  EXPECT_EQ(FileNames(synced), (std::set<std::string>{"juiceyard.json"}));
}

// Something that is not a plain file put under the name while the game runs is left alone.
TEST(PreferenceStore, ASaveNeverReplacesAnythingButARegularFile) {
  TempFolder temp;
  PreferenceStore store(temp.path);
  // Made after the constructor has looked at the name, so nothing is set aside on loading and the
  // save itself has to notice the FIFO.
  ASSERT_EQ(::mkfifo(store.FilePath().c_str(), 0644), 0);
  LogCapture log;
  store.SetString("Money", "3");
  store.Save();
  store.Flush();
  EXPECT_FALSE(store.IsSavedToDisk());
  EXPECT_TRUE(std::filesystem::is_fifo(store.FilePath()));
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("not a regular file"), std::string::npos) << log.Warnings()[0];
  // No prefs.json of the store's own was ever written, so the warning must not speak of keeping
  // one.
  EXPECT_EQ(log.Warnings()[0].find("keeping the previous file"), std::string::npos) << log.Warnings()[0];
  EXPECT_EQ(FileNames(temp.path), (std::set<std::string>{"prefs.json"}));
}

}  // namespace
}  // namespace engine
