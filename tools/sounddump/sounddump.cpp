// Writes every clip of the sound bank to <folder>/<name>.wav and prints its length, peak level and
// how long it took to make.   usage: sounddump [folder]   (default: sounds)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "scenes/SoundBank.h"

namespace {

// Makes each clip of the bank in turn, times it, measures its peak and saves it as a 16-bit PCM
// WAV file. main drives the loop and writeWav lays out header and samples through put16 and put32,
// which emit the low byte first whatever the host's byte order. A clip that cannot be written is
// counted and the run goes on, so the exit code reports it at the end.
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

bool writeWav(const std::filesystem::path& path, const eng::AudioClip& clip) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Two bytes for every stored value, matching the loop that writes them.
    const auto bytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const auto channels = static_cast<uint16_t>(clip.channels);
    const auto rate = static_cast<uint32_t>(clip.sampleRate);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes of the 44-byte header, hence 36.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, rate);
    // Bytes per second: 44100 Hz in stereo would give 176400.
    put32(out, rate * channels * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (int16_t s : clip.samples) put16(out, static_cast<uint16_t>(s));
    // Flushing first lets a failure on buffered data show in the result; a failed open also ends
    // as false.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: sounddump [folder]\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "sounddump: cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    eng::Engine engine;
    double totalMs = 0.0;
    int failed = 0;
    std::printf("%-12s %8s %10s %8s\n", "clip", "seconds", "peak dBFS", "ms");
    for (std::string_view name : scenes::SoundBank::names()) {
        const auto started = std::chrono::steady_clock::now();
        const auto clip = scenes::sound(engine, std::string(name));
        // Must come before samples is read and inside the timed span, or the cost would be missed.
        clip->pcm();  // the bank's clips are made on first play
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        totalMs += ms;
        int peak = 0;
        // Widening to int first lets -32768 become 32768, which is 0 dB; a peak of 16384 gives
        // about -6.02. Silence is given as minus infinity.
        for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        const double db = peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -INFINITY;
        const auto path = folder / (std::string(name) + ".wav");
        if (!writeWav(path, *clip)) {
            std::fprintf(stderr, "sounddump: cannot write %s\n", path.string().c_str());
            ++failed;
        }
        std::printf("%-12s %8.3f %10.2f %8.2f\n", std::string(name).c_str(), clip->length(), db, ms);
    }
    std::printf("made the whole bank in %.2f ms; files in %s\n", totalMs, folder.string().c_str());
    return failed ? 1 : 0;
}
