#pragma once
// The profile as the game stores it: prefs.json is an object whose member under the profile's
// key holds the profile document as one compact text. Tests write it and read it back here
// rather than spelling out the doubly encoded text.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

inline constexpr const char* kProfileKey = "Brixo_Profile_1";

// The prefs.json text storing `profile` (its members in the order given), laid out as the store
// writes it; `others` adds members beside it, such as another preference.
inline std::string PrefsTextWithProfile(const nlohmann::ordered_json& profile,
                                        const nlohmann::ordered_json& others = nlohmann::ordered_json::object()) {
  nlohmann::ordered_json prefs{{kProfileKey, profile.dump()}};
  prefs.update(others);
  return prefs.dump(2) + "\n";
}

// Writes that text as prefs.json in `dataFolder` (made when missing) and returns it.
inline std::string WriteStoredProfile(const std::filesystem::path& dataFolder, const nlohmann::ordered_json& profile,
                                      const nlohmann::ordered_json& others = nlohmann::ordered_json::object()) {
  const std::string text = PrefsTextWithProfile(profile, others);
  std::filesystem::create_directories(dataFolder);
  std::ofstream(dataFolder / "prefs.json", std::ios::binary | std::ios::trunc) << text;
  return text;
}

// The profile document text in prefs.json text; nullopt, with the reason, when the text is not a
// JSON object or holds no profile text.
inline std::optional<std::string> ProfileTextIn(const std::string& prefsText, std::string* why = nullptr) {
  const auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return std::optional<std::string>{};
  };
  const auto prefs = nlohmann::ordered_json::parse(prefsText, nullptr, false);
  if (prefs.is_discarded() || !prefs.is_object()) return fail("prefs.json is not a JSON object");
  const auto entry = prefs.find(kProfileKey);
  if (entry == prefs.end() || !entry->is_string()) return fail("prefs.json holds no profile");
  return entry->get<std::string>();
}

// The profile document in prefs.json text, parsed; nullopt, with the reason, when there is none
// or it is not a JSON object.
inline std::optional<nlohmann::ordered_json> ProfileIn(const std::string& prefsText, std::string* why = nullptr) {
  const std::optional<std::string> text = ProfileTextIn(prefsText, why);
  if (!text) return std::nullopt;
  auto profile = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (profile.is_discarded() || !profile.is_object()) {
    if (why) *why = "the stored profile is not a JSON object";
    return std::nullopt;
  }
  return profile;
}

inline std::string ReadPrefsText(const std::filesystem::path& dataFolder) {
  std::ifstream in(dataFolder / "prefs.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// The stored profile of `dataFolder`, as its text and parsed.
inline std::optional<std::string> ReadStoredProfileText(const std::filesystem::path& dataFolder) {
  return ProfileTextIn(ReadPrefsText(dataFolder));
}
inline std::optional<nlohmann::ordered_json> ReadStoredProfile(const std::filesystem::path& dataFolder) {
  return ProfileIn(ReadPrefsText(dataFolder));
}

}  // namespace testsupport
