// The start-up's sounds read on a worker: every clip of the audio folder, by the game's own
// loader, handed to the world's library so the scene's load never reads them again.
#include <gtest/gtest.h>

#include "AudioPrefetch.hpp"
#include "AudioTestSupport.hpp"
#include "engine/audio/AudioAssets.hpp"
#include "engine/core/Assets.hpp"

namespace {

namespace fs = std::filesystem;

class AudioPrefetchTest : public ::testing::Test {
 protected:
  AudioPrefetchTest() {
    fs::create_directories(assets.path / "audio");
    engine::test::WriteBytes(assets.path / "audio" / "tone.wav",
                             engine::test::MakeWav({}, engine::test::Ramp(4800, 1)));
    engine::test::WriteBytes(assets.path / "audio" / "broken.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
    engine::test::WriteBytes(assets.path / "audio" / "notes.txt", {'h', 'i'});
  }

  engine::test::TempFolder assets;
};

TEST_F(AudioPrefetchTest, ReadsEveryClipOfTheFolderAsTheLoaderWould) {
  testsupport::LogCapture log;
  const auto clips = juiceyard::LoadAudioFolder(assets.path);
  ASSERT_EQ(clips.size(), 2u) << "the two sounds, not the text file";
  EXPECT_EQ(clips[0].first, "broken");
  EXPECT_TRUE(clips[0].second->IsSilent()) << "a broken file plays as silence";
  EXPECT_EQ(clips[1].first, "tone");
  EXPECT_EQ(clips[1].second->frameCount(), 4800);
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("broken"), std::string::npos) << log.Warnings()[0];
  EXPECT_TRUE(juiceyard::LoadAudioFolder(assets.path / "nowhere").empty());
}

TEST_F(AudioPrefetchTest, TheWorldsLibraryGetsTheClipsWithoutReadingTheFiles) {
  auto prefetch = juiceyard::AudioPrefetch::Start(assets.path);
  engine::AssetLibrary library;
  library.SetRoot(assets.path);
  engine::RegisterAudioAssets(library);
  prefetch.HandTo(library);
  // Gone from the disk: what the library gives now can only be what the worker read.
  fs::remove_all(assets.path / "audio");
  std::string error;
  const auto tone = library.Load<engine::AudioClip>("tone", error);
  ASSERT_TRUE(tone) << error;
  EXPECT_EQ(tone->frameCount(), 4800);
  EXPECT_TRUE(library.Load<engine::AudioClip>("broken", error));
  prefetch.HandTo(library);  // a second hand-over has nothing left and changes nothing
  EXPECT_EQ(library.Load<engine::AudioClip>("tone", error), tone);
}

}  // namespace
