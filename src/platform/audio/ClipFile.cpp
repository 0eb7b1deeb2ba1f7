/*
 * Finds a clip's playing time from its file alone, with no audio device open. ReadClipSeconds
 * picks the format by the first four bytes, not by the file name. WAV data goes through SDL and is
 * measured in frames; for Ogg Vorbis only the start and the end of the file are read, and nothing
 * is decoded. Anything unreadable or unknown gives nullopt.
 */
#include "platform/audio/ClipFile.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace platform {

namespace {

// An Ogg page: "OggS", version, flags, granule position (8 bytes), stream serial (4), sequence (4),
// checksum (4), segment count, segment sizes, then the data.
constexpr std::size_t kPageHeader = 27;
// 27 + 255 + 65025 = 65307 bytes: 255 segments of 255 bytes each, with their size table and the
// header.
constexpr std::size_t kLargestPage = kPageHeader + 255 + std::size_t{255} * 255;

// Goes from the last byte to the first, as the lowest comes first in the file: 44 AC 00 00 (hex)
// gives 44100.
std::uint64_t ReadLittle(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

bool IsPageAt(const std::vector<unsigned char>& data, std::size_t at) {
    return at + kPageHeader <= data.size() && std::memcmp(&data[at], "OggS", 4) == 0 && data[at + 4] == 0;
}

std::vector<unsigned char> ReadRange(std::ifstream& in, std::streamoff from, std::size_t count) {
    std::vector<unsigned char> data(count);
    // An earlier read that hit the end of the file leaves error flags set, and the seek would fail
    // with them.
    in.clear();
    in.seekg(from);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(count));
    // Cut to what was really read, so callers must check the size.
    data.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return data;
}

/// The identification header in the first page gives the sample rate; the last page of the same
/// stream gives, as its granule position, the number of samples played by the end.
std::optional<double> OggVorbisSeconds(std::ifstream& in, std::streamoff size) {
    std::vector<unsigned char> head = ReadRange(in, 0, kLargestPage);
    if (!IsPageAt(head, 0)) {
        return std::nullopt;
    }
    std::size_t segments = head[26];
    // The first packet starts after the segment table. Its 16 bytes needed here are the type (1),
    // "vorbis" (6), version (4), channel count (1) and sample rate (4), which puts the rate at
    // offset 12.
    std::size_t packet = kPageHeader + segments;
    if (packet + 16 > head.size() || head[packet] != 1 || std::memcmp(&head[packet + 1], "vorbis", 6) != 0) {
        return std::nullopt;
    }
    auto serial = static_cast<std::uint32_t>(ReadLittle(&head[14], 4));
    auto rate = static_cast<std::uint32_t>(ReadLittle(&head[packet + 12], 4));
    if (rate == 0) {
        return std::nullopt;
    }
    // A tail as long as the largest page is enough to hold the start of a full last page. For a
    // file of 100000 bytes it begins at 34693.
    std::streamoff tailStart = std::max<std::streamoff>(0, size - static_cast<std::streamoff>(kLargestPage));
    std::vector<unsigned char> tail = ReadRange(in, tailStart, static_cast<std::size_t>(size - tailStart));
    // Searches backwards from the last place where a header fits. Testing before the decrement
    // lets the unsigned index reach 0 without wrapping.
    for (std::size_t at = tail.size() < kPageHeader ? 0 : tail.size() - kPageHeader + 1; at-- > 0;) {
        if (!IsPageAt(tail, at) || ReadLittle(&tail[at + 14], 4) != serial) {
            continue;
        }
        auto granule = static_cast<std::int64_t>(ReadLittle(&tail[at + 6], 8));
        // A position of -1 marks a page on which no packet ends, so the search goes on to an
        // earlier page. At 44100 Hz a position of 88200 gives 2 seconds.
        if (granule >= 0) {
            return static_cast<double>(granule) / rate;
        }
    }
    return std::nullopt;
}

std::optional<double> WavSeconds(const std::filesystem::path& path) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.string().c_str(), &format, &buffer, &length) == nullptr) {
        return std::nullopt;
    }
    // Only the length and format are needed, so the samples are released before any return below.
    SDL_FreeWAV(buffer);
    int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    if (frameBytes <= 0 || format.freq <= 0) {
        return std::nullopt;
    }
    // Integer division drops an incomplete last frame.
    const auto wholeFrames = length / Uint32(frameBytes);
    return static_cast<double>(wholeFrames) / format.freq;
}

}  // namespace

std::optional<double> ReadClipSeconds(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    // The file was opened at its end, so the position is its size.
    std::streamoff size = in.tellg();
    std::vector<unsigned char> magic = ReadRange(in, 0, 4);
    if (magic.size() < 4) {
        return std::nullopt;
    }
    if (std::memcmp(magic.data(), "RIFF", 4) == 0) {
        return WavSeconds(path);
    }
    if (std::memcmp(magic.data(), "OggS", 4) == 0) {
        return OggVorbisSeconds(in, size);
    }
    return std::nullopt;
}

}  // namespace platform
