#pragma once
// What the game keeps between runs. One Profile per run, made on first use of instance() from
// the stored document (or new), changed in place by every system and written by the periodic
// save. The stored document is compact JSON whose members follow the field order below.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.hpp"
#include "game/foundation/ProfileSettings.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace engine {
class PreferenceStore;
class SceneManager;
}  // namespace engine

namespace game {

class Profile {
 public:
  static constexpr const char* PrefsKey = "Brixo_Profile_";
  static constexpr int PrefsVersionId = 1;

  // The one profile of the run: read from the preference store on first use, or new.
  static Profile& instance();
  // Forgets the profile of this run, so the next instance() reads the store again (a new run in
  // tests; the game never calls it).
  static void ForgetInstance();
  static bool HasInstance();
  // The store the profile is read from and saved to, and the build's scene list its level wraps
  // by: handed over by the services that own them (the game's, a test's world), taken back before
  // they go. Without a store the profile is new and saves nowhere.
  static void UseServices(engine::PreferenceStore* store, const engine::SceneManager* scenes);
  static void ReleaseServices(const engine::PreferenceStore& store);

  static std::string GetPrefsKey();
  // Reads the stored document; a text that is not a profile document gives a new profile (the
  // caller keeps a copy of the bad text and warns).
  static Profile Load();
  // Builds a profile from a document text; nullopt with the reason when it is not one.
  static std::optional<Profile> FromJson(const std::string& text, std::string* why = nullptr);

  std::string GetJson() const;
  // Writes the document to the preference store under the key (the store writes the file).
  void Save() const;

  void AddDollars(std::int32_t amount);
  void RemoveDollars(std::int32_t amount);
  // Counts a level start; the count stops at its limit, as money does.
  void CountGamePlayed();
  // Advances to the next level scene, wrapping to 1 after the last one of the build's list (and from
  // a level the list does not have).
  void IncrementLevel();

  std::int32_t level = 1;
  std::int32_t dollars = 0;
  std::int32_t gamesPlayed = 0;
  ESkinType activeSkin = ESkinType::Default;
  ProfileSettings settings;
  std::vector<ESkinType> skins{ESkinType::Default};
  std::int32_t backpackLevel = 1;
  std::int32_t maxBackpackLevel = 3;

  // The stored document's members, in its order.
  static void Describe(engine::RecordBuilder<Profile>& record);

 private:
  static std::unique_ptr<Profile> _instance;
};

// The stored document as a JSON value, for the scene dump; not a component.
engine::Json ProfileToJson(const Profile& profile);

}  // namespace game
