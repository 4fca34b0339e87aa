// The data folder on a small disk of its own (a tmpfs, mounted in a mount namespace of this test
// process, so nothing outside sees it or outlives it) that fills up: every save fails, the game
// warns once, the last good prefs.json stays as it was and play goes on; once there is room again
// the next run saves. Skipped, saying why, where no such disk can be made (no mount rights and no
// user namespaces).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>

#include "GameProcess.hpp"
#include "TempFolder.hpp"

namespace {

using namespace robustness;

bool WriteSmallFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Enters a mount namespace of our own, as root or else as root of a new user namespace; empty
// when done, else why not.
std::string EnterOwnMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return std::string("cannot make a mount namespace: ") + std::strerror(errno);
    }
    if (!WriteSmallFile("/proc/self/setgroups", "deny") ||
        !WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return std::string("cannot map the user into a user namespace: ") + std::strerror(errno);
    }
  }
  // Mounts made from here on stay in this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  }
  return {};
}

// Writes a filler file until the disk holds nothing more.
void FillDisk(const fs::path& filler) {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const std::string block(4096, 'x');
  for (std::size_t size = block.size(); size > 0; size /= 2) {
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  }
  ::close(fd);
  const int probe = ::open((filler.parent_path() / "probe").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const bool roomLeft = probe >= 0 && ::write(probe, "x", 1) == 1;
  if (probe >= 0) ::close(probe);
  ::unlink((filler.parent_path() / "probe").c_str());
  ASSERT_FALSE(roomLeft) << "the disk still takes a byte";
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = EnterOwnMountNamespace();
    if (!why.empty()) GTEST_SKIP() << "no small disk for the data folder: " << why;
    fs::create_directories(disk);
    if (::mount("jy-full-disk", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") != 0) {
      GTEST_SKIP() << "no small disk for the data folder: cannot mount a tmpfs: " << std::strerror(errno);
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
  }

  // Plays levels to their end with the bot; returns the game's output.
  std::string PlayLevels(int levels, int seed, int* exitCode) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<std::string> options = HeadlessOptions(data);
    options.insert(options.end(), {"--autoplay", "--autoplay-levels", std::to_string(levels), "--seconds", "5000",
                                   "--seed", std::to_string(seed)});
    GameProcess game(options, out);
    ::close(out);
    *exitCode = game.Wait().exitCode;
    return ReadBytes(log).value_or("");
  }

  testsupport::TempFolder folder{"full-disk"};
  fs::path disk = folder.path / "disk";
  fs::path data = disk / "data";
  fs::path prefs = data / "prefs.json";
  fs::path log = folder.path / "run.log";
  bool mounted = false;
};

TEST_F(FullDiskTest, AFailedSaveWarnsOnceKeepsTheLastGoodFileAndPlayGoesOn) {
  int exitCode = -1;
  std::string output = PlayLevels(1, 3, &exitCode);
  ASSERT_EQ(exitCode, 0) << output;
  const std::optional<std::string> good = ReadBytes(prefs);
  std::string why;
  ASSERT_TRUE(good && StoredProfile(*good, &why)) << why << "\n" << output;
  const int goodLevel = (*StoredProfile(*good, &why))["level"].get<int>();

  ASSERT_NO_FATAL_FAILURE(FillDisk(disk / "filler"));
  output = PlayLevels(2, 4, &exitCode);
  EXPECT_EQ(exitCode, 0) << output;
  // Play went on through two whole levels, with one warning for all the saves that failed.
  EXPECT_NE(output.find("juiceyard: Level " + std::to_string(goodLevel) + " complete in"), std::string::npos) << output;
  EXPECT_NE(output.find("finished; profile not saved"), std::string::npos) << output;
  EXPECT_EQ(CountOf(output, "warning: cannot save '" + prefs.string() + "'"), 1) << output;
  EXPECT_EQ(ReadBytes(prefs), good) << output;
  EXPECT_FALSE(fs::exists(data / "prefs.json.tmp")) << "a failed save left its temporary file, taking room";
  EXPECT_TRUE(FilesStartingWith(data, "prefs.json.corrupt").empty());

  // With room again, the next run starts from the kept file and saves.
  fs::remove(disk / "filler");
  output = PlayLevels(1, 5, &exitCode);
  EXPECT_EQ(exitCode, 0) << output;
  EXPECT_EQ(output.find("warning:"), std::string::npos) << output;
  EXPECT_NE(output.find("finished; profile saved"), std::string::npos) << output;
  EXPECT_NE(output.find("juiceyard: level " + std::to_string(goodLevel) + " started"), std::string::npos) << output;
  const std::optional<std::string> saved = ReadBytes(prefs);
  ASSERT_TRUE(saved && StoredProfile(*saved, &why)) << why;
  EXPECT_NE(saved, good);
}

}  // namespace
