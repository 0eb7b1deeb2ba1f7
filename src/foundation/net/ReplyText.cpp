/*
 * Limits what a reply can cost by measuring its nesting before the JSON parser sees it, and by
 * shortening it for the log.
 */
#include "foundation/net/ReplyText.h"

namespace {

bool NestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // Brackets inside a quoted string do not count, so {"a":"[[["} has depth 1. An escaped
        // quote does not end the string.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limit) {
                    return false;
                }
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace

nlohmann::json ParseReplyJson(std::string_view text) {
    if (!NestsWithin(text, kMaxReplyJsonDepth)) {
        // The same kind of value that the parser gives for malformed text with exceptions off, so
        // callers test for one failure.
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

std::string ReplyExcerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    // With the default limit, 600 bytes become the first 512 followed by "... (600 bytes)".
    return std::string(text.substr(0, limit)) + "... (" + std::to_string(text.size()) + " bytes)";
}
