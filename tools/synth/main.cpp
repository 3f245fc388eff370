// pawdash_synth <output-folder>: renders every game clip as a WAV file into the folder.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Clips.h"

// Renders each clip in the list, encodes it as WAV and writes it to the given folder, then prints
// the count, total size and time taken. It returns 2 for a wrong argument count and 1 when the
// folder or a file cannot be written; the first failed write ends the run, and clips written
// before it stay on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "synth: cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    std::size_t total = 0;
    for (const pd::synth::ClipSpec& clip : pd::synth::all_clips()) {
        const pd::synth::Audio audio = pd::synth::finished(clip);
        const std::vector<std::uint8_t> bytes = pd::synth::encode_wav(audio);
        const std::filesystem::path path = folder / std::string(clip.file_name);
        // Binary mode matters on Windows, where text mode would expand newline bytes inside the
        // samples; an older file is replaced.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "synth: cannot write %s\n", path.string().c_str());
            return 1;
        }
        total += bytes.size();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("synth: %zu clips, %.2f MB, rendered in %.2f s\n", pd::synth::all_clips().size(), total / 1e6, seconds);
    return 0;
}
