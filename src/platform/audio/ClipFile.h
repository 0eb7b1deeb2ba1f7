// Reads how long a sound file plays without an audio device and without decoding it into the device's
// format, so that timing (a playlist waiting for its track) works the same on a silent machine.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

/// Playing time in seconds of a WAV or Ogg Vorbis file, or nothing for a file that is missing,
/// damaged or of another kind.
std::optional<double> ReadClipSeconds(const std::filesystem::path& path);

}  // namespace platform
