/*
 * Small value helpers for 2D vectors and colours; the colour functions return unclamped results
 * and leave range limits to their callers.
 */
#pragma once
// The two value types every shape and paint speaks: pixel positions (y down) and colours.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace spritegen {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

// Straight (not premultiplied) RGBA in 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
};

// Reads 0xRRGGBB and ignores higher bits: 0xFF8000 gives 1, about 0.502 and 0.
inline Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, alpha};
}

// Alpha is blended too, and t outside 0..1 extrapolates.
inline Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The factor is the share kept, so 0.9 darkens slightly, whereas Lighten's amount is the share
// moved towards white.
inline Color Darken(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
inline Color Lighten(Color c, float amount) { return Mix(c, {1.0f, 1.0f, 1.0f, c.a}, amount); }
inline Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace spritegen
