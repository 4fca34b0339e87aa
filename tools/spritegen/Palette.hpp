#pragma once
// The game's colours, shared by every recipe so fruit, bottles and UI agree.
#include "Geometry.hpp"

namespace spritegen::palette {

inline const Color kOrange = Hex(0xFF9F1C);
inline const Color kPomegrade = Hex(0xC81D4E);
inline const Color kApple = Hex(0x7BC043);
inline const Color kLeaf = Hex(0x4FA83D);
inline const Color kStem = Hex(0x8A5A35);
inline const Color kInk = Hex(0x2B2D42);  // the dark of outlines on white UI
inline const Color kWhite = Hex(0xFFFFFF);
inline const Color kMoney = Hex(0x6CC04A);
inline const Color kBackpack = Hex(0x3A86FF);
inline const Color kBuckle = Hex(0xFFD23F);

}  // namespace spritegen::palette
