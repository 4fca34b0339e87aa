/*
 * Looks up key names and finds keys by name. KeyFromName scans the EnumNames<Key> table without
 * regard to case, so "space" finds Key::Space.
 */
#include "engine/input/Key.hpp"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter because tolower is undefined for negative char values.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string_view KeyName(Key key) { return EnumName(key); }

std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& [key, keyName] : EnumNames<Key>::entries) {
    if (EqualIgnoringCase(keyName, name)) return key;
  }
  return std::nullopt;
}

}  // namespace engine
