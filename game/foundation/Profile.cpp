#include "game/foundation/Profile.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "game/foundation/StoredRecord.hpp"

namespace game {

std::unique_ptr<Profile> Profile::_instance;

namespace {

// What the owning services handed over (UseServices).
engine::PreferenceStore* storeInUse = nullptr;
const engine::SceneManager* scenesInUse = nullptr;

using engine::Json;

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

int SceneCount() { return scenesInUse ? scenesInUse->sceneCount() : 0; }

}  // namespace

std::string Profile::GetPrefsKey() { return std::string(PrefsKey) + std::to_string(PrefsVersionId); }

std::optional<Profile> Profile::FromJson(const std::string& text, std::string* whyOut) {
  std::string why;
  Json document;
  const bool parsed = engine::ParseBoundedJson(text, document, why);
  Profile profile;
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    // The parser would stop there and drop the rest without a word.
    why = "it holds a NUL character at offset " + std::to_string(nul);
  } else if (!parsed) {
    why = "it is not JSON: " + why;
  } else if (!document.is_object()) {
    why = "it is not a JSON object";
  } else {
    StoredReadContext context;
    StoredMembers<Profile>::Read(document, profile, context);
    why = context.error;
    if (why.empty()) CheckBackpackLevels(profile, why);
  }
  if (!why.empty()) {
    if (whyOut) *whyOut = why;
    return std::nullopt;
  }
  return profile;
}

Profile Profile::Load() {
  const std::optional<std::string> text = storeInUse ? storeInUse->GetString(GetPrefsKey()) : std::nullopt;
  if (!text) return Profile{};
  std::string why;
  if (std::optional<Profile> read = FromJson(*text, &why)) return *read;
  // The next save replaces the bad text, so keep the file as it was before going on.
  const std::filesystem::path copy = storeInUse->KeepCopyAside();
  engine::LogWarning("the profile \"" + GetPrefsKey() + "\" in '" + storeInUse->FilePath().string() +
                     "' is not a profile document (" + why + "); " +
                     storeInUse->DescribeCopyAside(copy) +
                     " and starting a new profile");
  return Profile{};
}

Profile& Profile::instance() {
  if (!_instance) _instance = std::make_unique<Profile>(Load());
  return *_instance;
}

void Profile::ForgetInstance() { _instance.reset(); }
bool Profile::HasInstance() { return _instance != nullptr; }

void Profile::UseServices(engine::PreferenceStore* store, const engine::SceneManager* scenes) {
  storeInUse = store;
  scenesInUse = scenes;
}

// Only the owner of the store in use takes it back; a newer owner keeps the profile.
void Profile::ReleaseServices(const engine::PreferenceStore& store) {
  if (storeInUse != &store) return;
  storeInUse = nullptr;
  scenesInUse = nullptr;
}

void Profile::Describe(engine::RecordBuilder<Profile>& record) {
  record.Field("level", &Profile::level);
  record.Field("dollars", &Profile::dollars);
  record.Field("gamesPlayed", &Profile::gamesPlayed);
  record.FieldWith<StoredByNumber<ESkinType>>("activeSkin", &Profile::activeSkin);
  record.FieldWith<StoredMembers<ProfileSettings>>("settings", &Profile::settings);
  record.FieldWith<StoredListByNumber<ESkinType>>("skins", &Profile::skins);
  record.Field("backpackLevel", &Profile::backpackLevel);
  record.Field("maxBackpackLevel", &Profile::maxBackpackLevel);
}

std::string Profile::GetJson() const { return ProfileToJson(*this).dump(); }

void Profile::Save() const {
  if (!storeInUse) return;
  storeInUse->SetString(GetPrefsKey(), GetJson());
  storeInUse->Save();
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
  return engine::FieldCodec<Profile>::Write(profile, engine::WriteContext{});
}

}  // namespace game
