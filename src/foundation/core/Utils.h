// Small functions shared by the screens and the stores: money and countdown formatting, colour
// parsing, the record classes of a namespace, and image fitting. Time values are in UtilsTime.h.
#pragma once

#include "engine/math/Random.h"
#include "engine/math/Types.h"
#include "foundation/data/DataTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brenn::Utils {

/// The digits of |value| with `separator` between groups of `range` digits from the right, and "-"
/// in front of a negative value; a `range` of 0 puts no separator. (1234567, 3, ".") gives 1.234.567.
std::string FormatNumber(int64_t value, int range, std::string_view separator);

/// One part of a countdown: "00" for 0 or less, a leading zero below 10, else the digits.
std::string FormatTime(int value);

/// [hours, minutes, seconds] of a count of seconds, each through FormatTime; hours do not wrap.
std::array<std::string, 3> TimeToString(int seconds);

/// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "grey", ...). What does not parse gives
/// transparent black.
engine::Color ColorHexToRGB(std::string_view hexColor);

/// The record classes of a namespace, in declaration order.
const std::vector<DataTypeInfo>& GetTypesInNamespace(std::string_view nameSpace);

/// The local scale that makes an image of `imageSize` cover a canvas of `canvasSize`: x the larger of
/// the two ratios, y always the height ratio, z kept.
engine::Vec3 adjustImageSize(engine::Vec2 imageSize, engine::Vec2 canvasSize, float zScale);

/// True when `value` lies in [min, max].
template <class T>
bool Clamp(T value, T min, T max) {
    return value >= min && value <= max;
}

bool CompareVectors(const engine::Vec3& first, const engine::Vec3& second);

/// An element drawn uniformly, or nothing from an empty list.
template <class T>
std::optional<T> GetRandom(const std::vector<T>& list, engine::Random& random) {
    if (list.empty()) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(random.Next(static_cast<int>(list.size())))];
}

}  // namespace Brenn::Utils
