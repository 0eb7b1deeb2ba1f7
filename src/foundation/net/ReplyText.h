// Reading what a server sent: its texts are the server's to choose, so nothing here trusts their
// size or shape. Used by the server client for the reply envelope and by the callers that find a
// JSON document inside the envelope's "data".
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

/// Deepest nesting of arrays and objects accepted; the game's replies nest two or three deep.
constexpr int kMaxReplyJsonDepth = 32;

/// The text parsed as JSON; a text that is not JSON, or that nests deeper than kMaxReplyJsonDepth,
/// gives a discarded value. The depth is checked before parsing, so a hostile reply costs one pass.
nlohmann::json ParseReplyJson(std::string_view text);

/// At most `limit` bytes of the text for the log, with the full size when it was cut.
std::string ReplyExcerpt(std::string_view text, std::size_t limit = 512);
