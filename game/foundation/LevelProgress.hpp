#pragma once
// How far the running level's orders are paid, kept in the preference store under a key of its
// own beside the profile, so a quit or a kill resumes the level where it was left instead of
// asking again for bottles whose money the profile already holds. The record is put into the
// store as lines are paid and reaches the disk only with the profile's save, so every saved file
// holds the two as they stood together.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/BottleCost.hpp"

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace game {

class LevelProgress {
 public:
  static constexpr const char* PrefsKey = "JuiceYard_LevelProgress";

  // The stored record: the level, its order lines as the scene set them, what each line is paid.
  struct Record {
    std::int32_t level = 0;
    std::vector<BottleCost> orders;
    std::vector<std::int32_t> paid;
  };
  static std::string ToJson(const Record& record);
  // Nullopt with the reason when the text is not a record.
  static std::optional<Record> FromJson(const std::string& text, std::string* why = nullptr);

  // Level start: notes the orders as the scene set them, then pays the lines down as far as the
  // stored record of this level says. A record of another level or of other orders, or one that
  // cannot be read, is set aside with one warning and the level starts fresh. The record is kept
  // in the world's preference store; without one nothing is kept.
  void Resume(engine::World& world, std::int32_t level, const std::vector<BottleCostRef>& lines);
  // After a line was paid: the record the next save writes.
  void Note(const std::vector<BottleCostRef>& lines) const;
  // The level is complete: the record goes, in the same save that moves the profile on, and a
  // bottle landing after that does not bring it back.
  void Finish();

 private:
  // Why a stored record cannot be applied to this level; empty when it can.
  std::string Mismatch(const Record& record) const;
  void SetAside(const std::string& why) const;

  engine::PreferenceStore* store_ = nullptr;
  bool resumed_ = false;
  bool finished_ = false;
  std::int32_t level_ = 0;
  std::vector<BottleCost> orders_;
};

}  // namespace game
