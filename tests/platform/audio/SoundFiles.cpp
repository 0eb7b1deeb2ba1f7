/*
 * Builds the same sine tone as a WAV file, written byte by byte, or as an Ogg Vorbis file, encoded
 * with libvorbis. Both writers turn seconds into a rounded number of frames and put an identical
 * signal in each channel. The WAV is assembled in memory and written at once, while the Ogg file
 * grows page by page as the encoder releases packets.
 */
#include "platform/audio/SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::fixtures {

namespace {

// The phase comes from the absolute frame number, so blocks computed separately join without a
// click.
float Tone(long frame, int rate) {
    return 0.3f * std::sin(2 * 3.14159265f * 440.f * float(frame) / float(rate));
}

// Appends the low bytes first: 22050 is 0x5622, so two bytes come out as 22 56. Higher bytes that
// do not fit are dropped.
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

void WriteToneWav(const std::filesystem::path& path, double seconds, int rate, int channels) {
    auto frames = static_cast<long>(std::lround(seconds * rate));
    // Two bytes per sample: 0.1 s of mono at 22050 Hz is 2205 frames and 4410 bytes.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
    // count, giving 4446 for 4410 bytes of data.
    PutLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // integer PCM
    PutLittle(out, static_cast<std::uint32_t>(channels), 2);
    PutLittle(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100 Hz.
    PutLittle(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLittle(out, static_cast<std::uint32_t>(channels * 2), 2);
    PutLittle(out, 16, 2);
    out += "data";
    PutLittle(out, dataBytes, 4);
    for (long frame = 0; frame < frames; ++frame) {
        auto sample = static_cast<std::int16_t>(Tone(frame, rate) * 32767);
        for (int c = 0; c < channels; ++c) {
            PutLittle(out, static_cast<std::uint16_t>(sample), 2);
        }
    }
    std::ofstream(path, std::ios::binary) << out;
}

void WriteToneOgg(const std::filesystem::path& path, double seconds, int rate, int channels) {
    std::ofstream file(path, std::ios::binary);
    auto writePage = [&file](const ogg_page& page) {
        file.write(reinterpret_cast<const char*>(page.header), page.header_len);
        file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
        throw std::runtime_error("vorbis encoder refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the three headers out now, because Vorbis audio has to begin on a fresh
    // page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(page);
    }

    auto frames = static_cast<long>(std::lround(seconds * rate));
    constexpr long kStep = 1024;
    // The bound is inclusive to allow one more pass with a count of 0. For 22050 frames there are
    // 21 blocks of 1024, one of 546 and then the empty one that ends the stream.
    for (long done = 0; done <= frames;) {
        long count = std::min(kStep, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = Tone(done + i, rate);
                }
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0 marks the end of the stream
        done += count > 0 ? count : 1;
        // The encoder buffers its input, so one write may yield no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                }
            }
        }
    }
    // pageout holds back pages that are not yet full, so whatever remains is forced out here.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(page);
    }
    // Torn down in reverse order, since the block refers to the encoder state and that state to
    // the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

}  // namespace platform::fixtures
