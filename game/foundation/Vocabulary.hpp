/*
 * Fixes the integer value of each game enumeration and lists its names for the engine. The
 * enumerations sit in namespace game, while the EnumNames specialisations sit in namespace engine,
 * where the template is declared. A new enumerator needs its number here, an entry in the matching
 * table and a larger array size there.
 */
#pragma once
// The game's enumerations. The numbers are fixed: they appear in the stored profile and in the
// scene files.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/TypeInfo.hpp"

namespace game {

// Empty doubles as the answer for no kind at all: the guide returns it for a step whose target has
// no fruit.
enum class EFruitType : std::int32_t { Empty = 0, Orange = 1, Pomegrade = 2, Apple = 3 };
enum class EPlayerState : std::int32_t { Idle = 0, Run = 1, Hit = 2, HoldRun = 3, HoldIdle = 4, Victory = 5 };
enum class EControllerType : std::int32_t { Keyboard = 0, Joystick = 1 };
enum class EPlatformType : std::int32_t { MacOS = 0, IOS = 1, Android = 2 };
// The profile writes these through StoredByNumber, so Default is stored as 0. Renaming an
// enumerator leaves old profiles readable; renumbering it changes what they mean.
enum class ESkinType : std::int32_t { Default = 0 };
enum class EGameState : std::int32_t { Waiting = 0, InProgress = 1 };
enum class ETag : std::int32_t { Default = 0 };

}  // namespace game

namespace engine {

template <>
struct EnumNames<game::EFruitType> {
  using E = game::EFruitType;
  // The size is written by hand. Too small a number does not compile, but too large a one does,
  // and fills the spare places with value 0 and an empty name.
  static constexpr std::array<std::pair<E, std::string_view>, 4> entries{
      {{E::Empty, "Empty"}, {E::Orange, "Orange"}, {E::Pomegrade, "Pomegrade"}, {E::Apple, "Apple"}}};
};
template <>
struct EnumNames<game::EPlayerState> {
  using E = game::EPlayerState;
  static constexpr std::array<std::pair<E, std::string_view>, 6> entries{{{E::Idle, "Idle"},
                                                                          {E::Run, "Run"},
                                                                          {E::Hit, "Hit"},
                                                                          {E::HoldRun, "HoldRun"},
                                                                          {E::HoldIdle, "HoldIdle"},
                                                                          {E::Victory, "Victory"}}};
};
template <>
struct EnumNames<game::EControllerType> {
  using E = game::EControllerType;
  static constexpr std::array<std::pair<E, std::string_view>, 2> entries{{{E::Keyboard, "Keyboard"}, {E::Joystick, "Joystick"}}};
};
template <>
struct EnumNames<game::EPlatformType> {
  using E = game::EPlatformType;
  static constexpr std::array<std::pair<E, std::string_view>, 3> entries{
      {{E::MacOS, "MacOS"}, {E::IOS, "IOS"}, {E::Android, "Android"}}};
};
template <>
struct EnumNames<game::ESkinType> {
  using E = game::ESkinType;
  static constexpr std::array<std::pair<E, std::string_view>, 1> entries{{{E::Default, "Default"}}};
};
template <>
struct EnumNames<game::EGameState> {
  using E = game::EGameState;
  static constexpr std::array<std::pair<E, std::string_view>, 2> entries{{{E::Waiting, "Waiting"}, {E::InProgress, "InProgress"}}};
};
template <>
struct EnumNames<game::ETag> {
  using E = game::ETag;
  static constexpr std::array<std::pair<E, std::string_view>, 1> entries{{{E::Default, "Default"}}};
};

}  // namespace engine
