/*
 * Stateless helpers that turn numbers and times into text, parse colours, look up data types, and
 * scale or compare vectors. The formatting and colour functions do not throw on odd input but fall
 * back to a fixed result, such as "00" for a negative time or a colour of four zeros for
 * unreadable text.
 */
#include "foundation/core/Utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace Brenn::Utils {

// Groups digits from the right: 1234567 with range 3 and a space gives "1 234 567", as separators
// fall where 6 and 3 digits remain. The sign is added last, so it never counts as a digit.
std::string FormatNumber(int64_t value, int range, std::string_view separator) {
    // Unsigned, so that the most negative value has a magnitude too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        std::size_t fromRight = digits.size() - i;
        // `i > 0` keeps a separator off the front of "123456". Testing `range > 0` first avoids a
        // remainder by zero, and such a range means no grouping.
        if (i > 0 && range > 0 && fromRight % static_cast<std::size_t>(range) == 0) {
            out += separator;
        }
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string FormatTime(int value) {
    return value <= 0 ? "00" : fmt::format("{:02}", value);
}

// 3725 seconds gives 1 hour, 62 - 60 = 2 minutes and 5 seconds: "01", "02", "05". Hours do not
// wrap at 24, so 90000 seconds starts with "25".
std::array<std::string, 3> TimeToString(int seconds) {
    int hours = seconds / 3600;
    int minutes = seconds / 60 - hours * 60;
    return {FormatTime(hours), FormatTime(minutes), FormatTime(seconds % 60)};
}

namespace {

// Values are RGBA with alpha in the lowest byte. Names must be lower case, because the lookup
// lowers its input before comparing.
constexpr std::pair<std::string_view, uint32_t> kNamedColors[] = {
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},    {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF},  {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},  {"silver", 0xC0C0C0FF},  {"grey", 0x808080FF},
    {"gray", 0x808080FF},      {"black", 0x000000FF},  {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},  {"olive", 0x808000FF},   {"navy", 0x000080FF},
    {"teal", 0x008080FF},      {"aqua", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
};

// Does not limit the length: more than eight digits overflow the 32 bits and an empty text gives
// 0. The caller must check the digit count, as `ColorHexToRGB` does.
std::optional<uint32_t> ParseHexDigits(std::string_view digits) {
    uint32_t value = 0;
    for (char c : digits) {
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

}  // namespace

engine::Color ColorHexToRGB(std::string_view hexColor) {
    if (hexColor.starts_with('#')) {
        std::string_view digits = hexColor.substr(1);
        auto value = ParseHexDigits(digits);
        if (value && digits.size() == 3) {
            // Multiplying by 17 doubles a hex digit, 0x8 becoming 0x88, so "#F80" gives 255, 136,
            // 0.
            uint32_t r = (*value >> 8) & 0xF, g = (*value >> 4) & 0xF, b = *value & 0xF;
            return engine::Color::Hex((r * 17) << 16 | (g * 17) << 8 | (b * 17));
        }
        // With eight digits the last two are alpha, which the second argument signals.
        if (value && (digits.size() == 6 || digits.size() == 8)) {
            return engine::Color::Hex(*value, digits.size() == 8);
        }
        return engine::Color(0, 0, 0, 0);
    }
    std::string lower(hexColor);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, rgba] : kNamedColors) {
        if (name == lower) {
            return engine::Color::Hex(rgba, true);
        }
    }
    return engine::Color(0, 0, 0, 0);
}

const std::vector<DataTypeInfo>& GetTypesInNamespace(std::string_view nameSpace) {
    return DataTypes::InNamespace(nameSpace);
}

engine::Vec3 adjustImageSize(engine::Vec2 imageSize, engine::Vec2 canvasSize, float zScale) {
    float widthRatio = canvasSize.x / imageSize.x;
    float heightRatio = canvasSize.y / imageSize.y;
    return {std::max(widthRatio, heightRatio), heightRatio, zScale};
}

// Uses `Approximately` on each axis instead of `==`, so tiny rounding differences need not make
// two vectors unequal.
bool CompareVectors(const engine::Vec3& first, const engine::Vec3& second) {
    return engine::Approximately(first.x, second.x) && engine::Approximately(first.y, second.y) &&
           engine::Approximately(first.z, second.z);
}

}  // namespace Brenn::Utils
