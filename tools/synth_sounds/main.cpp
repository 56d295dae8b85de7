// synth_sounds: bakes one WAV clip per AudioType name into a folder, at build time.
//   synth_sounds --out DIR [--stamp FILE]
// Output is deterministic: the same build makes the same bytes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/audio/WavFile.h"
#include "recipes.h"
#include "synth.h"

namespace fs = std::filesystem;

namespace {

// Writes beside the target and renames, so that a build step reading `file` sees the old contents
// or the new, not a half-written clip. Staying in the same folder keeps the rename within one file
// system.
bool WriteFileAtomically(const fs::path& file, const std::string& bytes) {
    fs::path temp = file;
    temp += ".part";
    {
        // The stream lives in its own block so that it is flushed and closed before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            std::fprintf(stderr, "synth_sounds: cannot write %s\n", temp.string().c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        std::fprintf(stderr, "synth_sounds: cannot move %s into place: %s\n", temp.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    fs::path stamp;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A flag given last, with no value after it, fails the i + 1 test and ends in the usage
        // message. Exit code 2 means bad arguments, 1 a failed write.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--stamp" && i + 1 < argc) {
            stamp = argv[++i];
        } else {
            std::fprintf(stderr, "usage: synth_sounds --out DIR [--stamp FILE]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: synth_sounds --out DIR [--stamp FILE]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "synth_sounds: cannot create %s: %s\n", out.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    size_t bytes = 0;
    for (reef::AudioType type : reef::AllAudioTypes()) {
        const std::string name(reef::AudioTypeName(type));
        const std::string wav = engine::EncodeWav(synth::Synthesize(type), synth::kRate, 1);
        if (!WriteFileAtomically(out / (name + ".wav"), wav)) {
            return 1;
        }
        bytes += wav.size();
    }
    // Comes after the last clip, so a run that stopped early leaves the stamp untouched and the
    // build tries again.
    if (!stamp.empty() && !WriteFileAtomically(stamp, std::to_string(reef::kAudioTypeCount) + " clips\n")) {
        return 1;
    }
    // KiB are rounded down.
    std::printf("synth_sounds: %d clips, %zu KiB in %s\n", reef::kAudioTypeCount, bytes / 1024,
                out.string().c_str());
    return 0;
}
