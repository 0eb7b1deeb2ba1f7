// The one theme every screen shares: colours, spacing and sizes in layout units (1080 x 1920).
#pragma once

#include "engine/math/Types.h"

namespace theme {

using engine::Color;

inline constexpr Color kGroundTop = Color::Hex(0x1E2530);
// The start-up title, the loading scene and the shared screen frame all use this ground, so the
// background stays the same from one to the next.
inline constexpr Color kGroundBottom = Color::Hex(0x14181F);
inline constexpr Color kCard = Color::Hex(0x27303D);
inline constexpr Color kText = Color::Hex(0xF2F4F8);
inline constexpr Color kTextDim = Color::Hex(0x9AA6B6);
inline constexpr Color kMoney = Color::Hex(0xFEEC93);
inline constexpr Color kAccent = Color::Hex(0xFFB502);
inline constexpr Color kGain = Color::Hex(0xA8E71E);
inline constexpr Color kLoss = Color::Hex(0xFF4F3D);
inline constexpr Color kEnergy = Color::Hex(0x61CFE7);

// The top bar's counters depend on this: money ends at 40 + 330 + 20 + 390 = 780, and energy
// starts at 1080 - 40 - 240 = 800.
inline constexpr float kMargin = 40;
inline constexpr float kCornerRadius = 28;
inline constexpr float kBodyText = 36;
inline constexpr float kTitleText = 56;
inline constexpr float kTouchTarget = 144;

}  // namespace theme
