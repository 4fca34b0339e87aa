#pragma once
// Keys by position on the keyboard, independent of layout: Key::W is the key where W sits on a
// US keyboard, so WASD steering works on every layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/TypeInfo.hpp"

namespace engine {

enum class Key : std::uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Up, Down, Left, Right,
  Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::F12) + 1;

// The name a script or a scene uses for a key ("W", "Up", "Space", "0", "F11").
std::string_view KeyName(Key key);
// Case-insensitive; empty when no key has that name.
std::optional<Key> KeyFromName(std::string_view name);

template <>
struct EnumNames<Key> {
  static constexpr std::array<std::pair<Key, std::string_view>, kKeyCount> entries{{
      {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"},
      {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
      {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
      {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"},
      {Key::Y, "Y"}, {Key::Z, "Z"},
      {Key::Digit0, "0"}, {Key::Digit1, "1"}, {Key::Digit2, "2"}, {Key::Digit3, "3"}, {Key::Digit4, "4"},
      {Key::Digit5, "5"}, {Key::Digit6, "6"}, {Key::Digit7, "7"}, {Key::Digit8, "8"}, {Key::Digit9, "9"},
      {Key::Up, "Up"}, {Key::Down, "Down"}, {Key::Left, "Left"}, {Key::Right, "Right"},
      {Key::Space, "Space"}, {Key::Enter, "Enter"}, {Key::Escape, "Escape"}, {Key::Tab, "Tab"},
      {Key::Backspace, "Backspace"},
      {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"}, {Key::LeftControl, "LeftControl"},
      {Key::RightControl, "RightControl"}, {Key::LeftAlt, "LeftAlt"}, {Key::RightAlt, "RightAlt"},
      {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"}, {Key::F6, "F6"},
      {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"},
  }};
};

}  // namespace engine
