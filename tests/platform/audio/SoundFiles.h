// Writes short test tones as the two kinds of file the game ships: 16-bit PCM WAV and Ogg Vorbis.
#pragma once

#include <filesystem>

namespace platform::fixtures {

void WriteToneWav(const std::filesystem::path& path, double seconds, int rate, int channels);
void WriteToneOgg(const std::filesystem::path& path, double seconds, int rate, int channels);

}  // namespace platform::fixtures
