/*
 * Holds the fruit in two lists: `boxes` has every box found at creation, and `currentBoxes` the
 * leading ones the profile's level has opened. onCreate must fill the first before onBegin can
 * draw on it, and Upgrade later appends one box at a time. Add and Remove work through
 * `currentBoxes` from opposite ends, and the queries sum over it, passing over handles whose box
 * is gone.
 */
#include "game/player/PlayerBackpack.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerLook.hpp"

namespace game {

void PlayerBackpack::Describe(engine::TypeBuilder<PlayerBackpack>& type) {
  type.Name("PlayerBackpack");
  type.Field("player", &PlayerBackpack::player);
  type.Field("content", &PlayerBackpack::content);
  type.Field("notification", &PlayerBackpack::notification);
  type.Field("boxes", &PlayerBackpack::boxes);
  type.Field("currentBoxes", &PlayerBackpack::currentBoxes);
  type.Operation("Upgrade", &PlayerBackpack::Upgrade);
  type.Operation("Clear", &PlayerBackpack::Clear);
  type.Operation("NotifyOnFullBackpack", &PlayerBackpack::NotifyOnFullBackpack);
}

// ---- Hooks ----------------------------------------------------------------------------------

void PlayerBackpack::onCreate() {
  // Both lists are described fields and may already hold entries; clearing them first keeps a box
  // from being listed twice.
  boxes.clear();
  currentBoxes.clear();
  for (BackpackBox* box : object().GetComponentsInChildren<BackpackBox>()) boxes.emplace_back(box);
}

void PlayerBackpack::onBegin() {
  const std::int32_t level = Profile::instance().backpackLevel;
  const auto available = static_cast<std::int32_t>(boxes.size());
  if (level > available) {
    engine::LogWarning("PlayerBackpack on \"" + object().Path() + "\": backpack level " + std::to_string(level) +
                       " needs more boxes than the " + std::to_string(available) + " it has; using all of them");
  }
  // The smaller number keeps the index in range: level 7 with 5 boxes takes indices 0 to 4. A
  // level of zero or below takes none.
  for (std::int32_t i = 0; i < std::min(level, available); ++i) currentBoxes.push_back(boxes[static_cast<std::size_t>(i)]);
  // Also hides the boxes that are not in use yet, since Clear walks `boxes` as well.
  Clear();
}

void PlayerBackpack::onFrame() {
  if (content) content->SetActive(!Level::IsCurrentCompleted());
}

void PlayerBackpack::onLateFrame() {
  if (!notification || !Player::singleton || !Player::singleton->look) return;
  if (const engine::Camera* camera = Player::singleton->look->camera.get()) {
    // PlayerLook moves the camera in this same hook but changes only its position, so the order of
    // the two does not affect the sign.
    notification->transform().SetForward(camera->transform().forward());
  }
}

// ---- Contents -------------------------------------------------------------------------------

void PlayerBackpack::Add(EFruitType type) {
  // Taken before the add, because afterwards a fruit that took the last slot and one that was
  // refused both leave IsFull true. With 5 of 6 slots taken this is false, so sign and sound
  // follow; with 6 of 6 it is true and only the sign shows.
  const bool wasFull = IsFull();
  for (const auto& box : currentBoxes) {
    if (!box || box->IsFull()) continue;
    // A cleared or emptied box may be hidden, so it is shown again before it takes fruit.
    box->object().SetActive(true);
    box->Add(type);
    break;
  }
  if (!IsFull()) return SoundManager::PlayCueOf(&SoundManager::fruitPopSound);
  NotifyOnFullBackpack();
  // The fruit that fills the backpack says so instead of popping; one refused adds nothing.
  if (!wasFull) SoundManager::PlayCueOf(&SoundManager::backpackFullSound);
}

// Back to front; an empty box met on the way is hidden, one emptied now stays visible.
bool PlayerBackpack::Remove(EFruitType type) {
  for (auto it = currentBoxes.rbegin(); it != currentBoxes.rend(); ++it) {
    BackpackBox* box = it->get();
    if (!box) continue;
    if (box->IsEmpty()) {
      box->object().SetActive(false);
      continue;
    }
    // A box holding only other kinds returns false here, and the search goes on to the box before
    // it.
    if (box->Remove(type)) return true;
  }
  return false;
}

// Empties and hides the boxes but leaves the profile's level and the entries of `currentBoxes`
// alone, so the capacity stays the same.
void PlayerBackpack::Clear() {
  for (const auto& box : boxes) {
    if (box) ClearBox(*box);
  }
  for (const auto& box : currentBoxes) {
    if (box) ClearBox(*box);
  }
}

void PlayerBackpack::ClearBox(BackpackBox& box) {
  box.Clear();
  box.object().SetActive(false);
}

void PlayerBackpack::Upgrade() {
  Profile& profile = Profile::instance();
  if (profile.backpackLevel >= profile.maxBackpackLevel) return;
  // Being at the maximum returns silently above; only a level the profile allows but no box can
  // serve is logged. The check must precede the increment, or the level would rise without a box.
  if (!CanUpgrade()) {
    engine::LogWarning("PlayerBackpack on \"" + object().Path() + "\": no box left for backpack level " +
                       std::to_string(profile.backpackLevel + 1));
    return;
  }
  profile.backpackLevel += 1;
  // The level is already raised, so going from 2 to 3 takes boxes[2], the very entry CanUpgrade
  // tested.
  const engine::Handle<BackpackBox>& next = boxes[static_cast<std::size_t>(profile.backpackLevel - 1)];
  ClearBox(*next);
  currentBoxes.push_back(next);
}

bool PlayerBackpack::CanUpgrade() const {
  const Profile& profile = Profile::instance();
  // A negative level is turned away before the cast below, which would wrap it to a huge index.
  if (profile.backpackLevel < 0 || profile.backpackLevel >= profile.maxBackpackLevel) return false;
  const auto next = static_cast<std::size_t>(profile.backpackLevel);
  return next < boxes.size() && boxes[next];
}

// ---- Queries --------------------------------------------------------------------------------

bool PlayerBackpack::IsFull() const {
  // A lost box counts as full, in line with Add skipping it. With no box in use the result is
  // true, and so is IsEmpty.
  return std::all_of(currentBoxes.begin(), currentBoxes.end(), [](const auto& box) { return !box || box->IsFull(); });
}

bool PlayerBackpack::IsEmpty() const {
  return std::all_of(currentBoxes.begin(), currentBoxes.end(), [](const auto& box) { return !box || box->IsEmpty(); });
}

std::int32_t PlayerBackpack::GetFruitCountByType(EFruitType type) const {
  std::int32_t count = 0;
  for (const auto& box : currentBoxes) {
    if (!box) continue;
    for (const auto& slot : box->slots) {
      // Asking for EFruitType::Empty counts the free slots.
      if (slot && slot->type == type) ++count;
    }
  }
  return count;
}

std::int32_t PlayerBackpack::GetFruitCount() const {
  std::int32_t count = 0;
  for (const auto& box : currentBoxes) {
    if (!box) continue;
    for (const auto& slot : box->slots) {
      if (slot && slot->type != EFruitType::Empty) ++count;
    }
  }
  return count;
}

std::int32_t PlayerBackpack::GetCapacity() const {
  std::int32_t capacity = 0;
  for (const auto& box : currentBoxes) {
    if (box) capacity += static_cast<std::int32_t>(box->slots.size());
  }
  return capacity;
}

// ---- Full notification ----------------------------------------------------------------------

void PlayerBackpack::NotifyOnFullBackpack() { StartSequence(OnNotifyFullBackpack()); }

engine::Sequence PlayerBackpack::OnNotifyFullBackpack() {
  if (notification) notification->SetActive(true);
  co_await engine::WaitForSeconds{kFullNotificationSeconds};
  // Tested again because the sign may be gone after the wait. If runs start at 0 s and 2 s, the
  // first hides the sign at 3 s, and the second hides it again at 5 s.
  if (notification) notification->SetActive(false);
}

}  // namespace game
