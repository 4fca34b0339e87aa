// The avatar's sword, its strikes, and the registers that presses, pickup boxes and drop-off
// areas keep while the avatar stands in their volumes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AvatarScene.hpp"
#include "PlayerTestWorld.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "game/GameTypes.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/bottling/DropOffArea.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/orchard/Bush.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerInteraction.hpp"

namespace {

using testing_support::PlayerTestWorld;

// A bare press or drop-off area: only its trigger volume and the registering component.
engine::Json AreaAt(const std::string& name, double x, const std::string& component) {
  // The result is passed to Load as an extra object. Its volume is 2 wide, so an area at x reaches
  // from x - 1 to x + 1: at 6 it covers 5 to 7.
  engine::Json area = engine::Json::parse(R"({"name": "", "position": [0, 0.5, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}]})");
  area["name"] = name;
  area["position"][0] = x;
  // This has to stay the last component of the object, because AreaOn finds the area by taking the
  // last one.
  area["components"].push_back({{"type", component}});
  return area;
}

class Interaction : public ::testing::Test {
 protected:
  // Joins the sound object and the extra objects to the avatar scene, then runs one frame of zero
  // length so that onBegin has run before a test acts. No physics step is taken here, so the
  // registers fill only once a test steps.
  void Load(const testing_support::SceneObjects& extra = {}) {
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    t.CopyGameAssets({"audio"});
    testing_support::SceneObjects objects = testing_support::ParseObjects(R"([
      {"name": "Sound", "components": [{"type": "SoundManager", "woodHitSound": "wood_hit"}]}])");
    objects.insert(objects.end(), extra.begin(), extra.end());
    ASSERT_TRUE(t.LoadScene("Test", testing_support::AvatarScene(objects)));
    player = game::Player::singleton.get();
    interaction = player->interaction.get();
    ASSERT_NE(interaction, nullptr);
    t.Frames(1, 0.0f);  // onBegin
  }
  // Sets the position directly instead of walking, then takes the one physics step in which the
  // volumes notice that the avatar came or went.
  void MoveAvatarTo(float x) {
    player->transform().SetPosition({x, 0, 0});
    t.Step();
  }
  // Reduces the handles to base class pointers, so that a register of presses and one of drop-off
  // areas compare with the same kind of list. The order is kept, so a comparison checks it too.
  template <class T>
  std::vector<engine::Component*> Entries(const std::vector<engine::Handle<T>>& list) {
    std::vector<engine::Component*> entries;
    for (const auto& entry : list) entries.push_back(entry.get());
    return entries;
  }
  engine::Component* AreaOn(const std::string& path) { return t.Get(path).components().back().get(); }

  PlayerTestWorld t{"interaction"};
  game::Player* player = nullptr;
  game::PlayerInteraction* interaction = nullptr;
};

TEST_F(Interaction, AStrikeWithoutATargetDoesNothing) {
  Load();
  interaction->OnHit();
  EXPECT_TRUE(t.mixer->played().empty());
  EXPECT_EQ(player->audioSource->pitch, 1.0f);
}

TEST_F(Interaction, AStrikePlaysTheWoodHitOnTheAvatarsSourceAtARandomPitchThatStays) {
  Load();
  player->controller->targetBush = t.Get("Bush").GetComponent<game::Bush>();
  for (int strike = 0; strike < 20; ++strike) interaction->OnHit();
  ASSERT_EQ(t.mixer->played().size(), 20u);
  // Both start outside the expected range of 1.0 to 1.2, so the first record replaces both: a
  // pitch of 1.1 gives 1.1 for each.
  float lowest = 2.0f, highest = 0.0f;
  for (const engine::PlayRecord& record : t.mixer->played()) {
    EXPECT_EQ(record.clip, "wood_hit");
    EXPECT_EQ(record.sourcePath, "Player");
    EXPECT_FALSE(record.loop) << "once";
    lowest = std::min(lowest, record.pitch);
    highest = std::max(highest, record.pitch);
  }
  EXPECT_GE(lowest, 1.0f);
  EXPECT_LE(highest, 1.2f);
  // Twenty strikes at one fixed pitch would pass both bounds above but give a spread of 0.
  EXPECT_GT(highest - lowest, 0.01f) << "the pitch varies";
  EXPECT_EQ(player->audioSource->pitch, t.mixer->played().back().pitch) << "the last pitch stays on the source";
}

TEST_F(Interaction, ABareOrDestroyedTargetStillGetsStruckOnlyWhileItLives) {
  Load();
  player->controller->targetBush = t.Get("Bush").GetComponent<game::Bush>();
  // Walks a copy of the child list, since detaching a fruit changes the list of the bush itself.
  for (engine::Object* fruit : std::vector<engine::Object*>(t.Get("Bush/Fruits").children())) fruit->SetParent(nullptr);
  interaction->OnHit();
  EXPECT_EQ(t.mixer->played().size(), 1u) << "the strike does not ask about fruit";
  // The test leaves targetBush set, so OnHit has to notice through the handle that the bush is
  // gone. The count staying at 1 shows that no second sound was played.
  t.world().Destroy(t.Get("Bush"));
  interaction->OnHit();
  EXPECT_EQ(t.mixer->played().size(), 1u) << "a destroyed bush is no target";
}

TEST_F(Interaction, TheKatanaShowsOnlyWithoutBottlesAndBeforeCompletion) {
  Load();
  engine::Object& katana = t.Get("Player/Katana");
  auto& slot = *player->carryBox->placeholders.at(0);
  slot.type = game::EFruitType::Orange;  // claimed: the rack shows
  // The rack follows its slots on a frame, and the katana follows in turn. The second frame keeps
  // the check independent of which of them updates first.
  t.Frames(2);
  EXPECT_FALSE(katana.activeSelf()) << "hidden while bottles are carried";
  slot.type = game::EFruitType::Empty;
  t.Frames(2);
  EXPECT_TRUE(katana.activeSelf());
  // The slot is empty again at this point, so only the completed level can hide the katana.
  game::Level::singleton->isCompleted = true;
  t.Frames(1);
  EXPECT_FALSE(katana.activeSelf()) << "hidden once the level is complete";
}

TEST_F(Interaction, EnteringAndLeavingAnAreaLeavesTheRegisterAsItWas) {
  Load({AreaAt("Press", 6, "Press")});
  // The avatar starts at the origin, well short of the volume that begins at x = 5.
  t.Step();
  EXPECT_TRUE(interaction->presses.empty());
  MoveAvatarTo(6);
  EXPECT_EQ(Entries(interaction->presses), std::vector<engine::Component*>{AreaOn("Press")});
  MoveAvatarTo(-6);
  EXPECT_TRUE(interaction->presses.empty());
  EXPECT_TRUE(interaction->dropOffAreas.empty());
}

TEST_F(Interaction, StandingInTheOverlapOfTwoAreasPutsBothInTheRegister) {
  Load({AreaAt("Drop A", 6, "DropOffArea"), AreaAt("Drop B", 7, "DropOffArea")});
  // A covers 5 to 7 and B covers 6 to 8, so 6.5 lies in both. The comparison expects A before B.
  MoveAvatarTo(6.5f);
  EXPECT_EQ(Entries(interaction->dropOffAreas), (std::vector<engine::Component*>{AreaOn("Drop A"), AreaOn("Drop B")}));
  // With a capsule radius of 0.35 the avatar reaches from 7.45 to 8.15, clear of A and still in B.
  // At 7.3 it would reach back to 6.95 and still touch A.
  MoveAvatarTo(7.8f);
  EXPECT_EQ(Entries(interaction->dropOffAreas), std::vector<engine::Component*>{AreaOn("Drop B")}) << "left A only";
}

TEST_F(Interaction, CollidersOfOtherObjectsChangeNothingAndEntriesMayRepeat) {
  Load({AreaAt("Press", 6, "Press"), engine::Json::parse(R"(
    {"name": "Crate", "position": [-6, 0.5, 0], "components": [{"type": "SphereCollider", "radius": 0.3},
                                                                {"type": "Rigidbody", "isKinematic": true}]})")});
  // Moves the crate into the press's volume while the avatar stays at the origin, so an entry
  // could come only from the crate.
  t.Get("Crate").transform().SetPosition({6, 0.5, 0});
  t.Step(2);
  EXPECT_TRUE(interaction->presses.empty()) << "not the avatar";
  auto& press = *t.Get("Press").GetComponent<game::Press>();
  game::PlayerInteraction::Register(interaction->presses, press);
  // The same press is added twice and listed twice. Unregister then takes out one entry, so two
  // entries need two removals before the press is gone.
  game::PlayerInteraction::Register(interaction->presses, press);
  EXPECT_EQ(interaction->presses.size(), 2u) << "no duplicate test";
  game::PlayerInteraction::Unregister(interaction->presses, press);
  EXPECT_EQ(interaction->presses.size(), 1u) << "one occurrence leaves";
}

}  // namespace
