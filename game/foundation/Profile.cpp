#include "game/foundation/Profile.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/platform/PreferenceStore.hpp"

namespace game {

std::unique_ptr<Profile> Profile::_instance;

namespace {

engine::PreferenceStore* Store() {
  return engine::World::HasCurrent() ? engine::World::Current().Find<engine::PreferenceStore>() : nullptr;
}

using engine::Json;

bool ReadInt(const Json& document, const char* key, std::int32_t& out, std::string& why) {
  if (!document.contains(key)) return true;
  const Json& value = document[key];
  if (!value.is_number_integer()) {
    why = std::string("\"") + key + "\" is not a whole number";
    return false;
  }
  if (!engine::WholeNumberFits<std::int32_t>(value)) {
    why = std::string("\"") + key + "\" is out of range";
    return false;
  }
  out = value.get<std::int32_t>();
  return true;
}

bool ReadBool(const Json& document, const char* key, bool& out, std::string& why) {
  if (!document.contains(key)) return true;
  if (!document[key].is_boolean()) {
    why = std::string("\"settings.") + key + "\" is not true or false";
    return false;
  }
  out = document[key].get<bool>();
  return true;
}

bool ReadSettings(const Json& document, ProfileSettings& settings, std::string& why) {
  if (!document.contains("settings")) return true;
  const Json& value = document["settings"];
  if (!value.is_object()) {
    why = "\"settings\" is not an object";
    return false;
  }
  return ReadBool(value, "isMusicEnabled", settings.isMusicEnabled, why) &&
         ReadBool(value, "useVibrations", settings.useVibrations, why) &&
         ReadBool(value, "displayAds", settings.displayAds, why);
}

// The stored list replaces the new profile's list; adding to it would grow it every run.
bool ReadSkins(const Json& document, std::vector<ESkinType>& skins, std::string& why) {
  if (!document.contains("skins")) return true;
  const Json& value = document["skins"];
  if (!value.is_array()) {
    why = "\"skins\" is not a list";
    return false;
  }
  std::vector<ESkinType> read;
  for (const Json& entry : value) {
    if (!entry.is_number_integer()) {
      why = "\"skins\" holds something other than whole numbers";
      return false;
    }
    if (!engine::WholeNumberFits<std::int32_t>(entry)) {
      why = "\"skins\" holds a number out of range";
      return false;
    }
    read.push_back(static_cast<ESkinType>(entry.get<std::int32_t>()));
  }
  skins = std::move(read);
  return true;
}

// The backpack runs from its first box to the profile's highest level; a level outside that
// would leave the avatar without a box or price the shop beyond any money.
bool CheckBackpackLevels(const Profile& profile, std::string& why) {
  if (profile.maxBackpackLevel < 1) {
    why = "\"maxBackpackLevel\" is " + std::to_string(profile.maxBackpackLevel) + ", below 1";
    return false;
  }
  if (profile.backpackLevel < 1 || profile.backpackLevel > profile.maxBackpackLevel) {
    why = "\"backpackLevel\" is " + std::to_string(profile.backpackLevel) + ", outside 1 to \"maxBackpackLevel\" " +
          std::to_string(profile.maxBackpackLevel);
    return false;
  }
  return true;
}

int SceneCount() {
  if (!engine::World::HasCurrent()) return 0;
  auto* scenes = engine::World::Current().Find<engine::SceneManager>();
  return scenes ? scenes->sceneCount() : 0;
}

}  // namespace

std::string Profile::GetPrefsKey() { return std::string(PrefsKey) + std::to_string(PrefsVersionId); }

std::optional<Profile> Profile::FromJson(const std::string& text, std::string* whyOut) {
  std::string why;
  Json document;
  const bool parsed = engine::ParseBoundedJson(text, document, why);
  Profile profile;
  std::int32_t skin = static_cast<std::int32_t>(profile.activeSkin);
  bool ok = true;
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    // The parser would stop there and drop the rest without a word.
    why = "it holds a NUL character at offset " + std::to_string(nul);
    ok = false;
  } else if (!parsed) {
    why = "it is not JSON: " + why;
    ok = false;
  } else if (!document.is_object()) {
    why = "it is not a JSON object";
    ok = false;
  } else {
    ok = ReadInt(document, "level", profile.level, why) && ReadInt(document, "dollars", profile.dollars, why) &&
         ReadInt(document, "gamesPlayed", profile.gamesPlayed, why) && ReadInt(document, "activeSkin", skin, why) &&
         ReadSettings(document, profile.settings, why) && ReadSkins(document, profile.skins, why) &&
         ReadInt(document, "backpackLevel", profile.backpackLevel, why) &&
         ReadInt(document, "maxBackpackLevel", profile.maxBackpackLevel, why) && CheckBackpackLevels(profile, why);
  }
  if (!ok) {
    if (whyOut) *whyOut = why;
    return std::nullopt;
  }
  profile.activeSkin = static_cast<ESkinType>(skin);
  return profile;
}

Profile Profile::Load() {
  engine::PreferenceStore* store = Store();
  const std::optional<std::string> text = store ? store->GetString(GetPrefsKey()) : std::nullopt;
  if (!text) return Profile{};
  std::string why;
  if (std::optional<Profile> read = FromJson(*text, &why)) return *read;
  // The next save replaces the bad text, so keep the file as it was before going on.
  const std::filesystem::path copy = store->KeepCopyAside();
  engine::LogWarning("the profile \"" + GetPrefsKey() + "\" in '" + store->FilePath().string() +
                     "' is not a profile document (" + why + "); " +
                     store->DescribeCopyAside(copy) +
                     " and starting a new profile");
  return Profile{};
}

Profile& Profile::instance() {
  if (!_instance) _instance = std::make_unique<Profile>(Load());
  return *_instance;
}

void Profile::ForgetInstance() { _instance.reset(); }
bool Profile::HasInstance() { return _instance != nullptr; }

std::string Profile::GetJson() const { return ProfileToJson(*this).dump(); }

void Profile::Save() const {
  if (engine::PreferenceStore* store = Store()) {
    store->SetString(GetPrefsKey(), GetJson());
    store->Save();
  }
}

namespace {
// Money and the count of starts have no bound in the game's rules, but a 32-bit overflow would be
// undefined: they stop at the ends of the range instead.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void Profile::AddDollars(std::int32_t amount) { dollars = SaturatingAdd(dollars, amount); }
void Profile::RemoveDollars(std::int32_t amount) { dollars = SaturatingAdd(dollars, -static_cast<std::int64_t>(amount)); }
void Profile::CountGamePlayed() { gamesPlayed = SaturatingAdd(gamesPlayed, 1); }

void Profile::IncrementLevel() {
  const int sceneCount = SceneCount();
  level = level >= 1 && level < sceneCount - 1 ? level + 1 : 1;
}

engine::Json ProfileToJson(const Profile& profile) {
  Json skins = Json::array();
  for (ESkinType skin : profile.skins) skins.push_back(static_cast<std::int32_t>(skin));
  return Json{{"level", profile.level},
              {"dollars", profile.dollars},
              {"gamesPlayed", profile.gamesPlayed},
              {"activeSkin", static_cast<std::int32_t>(profile.activeSkin)},
              {"settings",
               {{"isMusicEnabled", profile.settings.isMusicEnabled},
                {"useVibrations", profile.settings.useVibrations},
                {"displayAds", profile.settings.displayAds}}},
              {"skins", skins},
              {"backpackLevel", profile.backpackLevel},
              {"maxBackpackLevel", profile.maxBackpackLevel}};
}

}  // namespace game
