// Makes the promotional media the development server hands out and the
// cross-promotion tests unpack: for each of a few made-up games, a videos
// archive (two short MP4 clips with sound) and a frames archive (PNG pictures
// of an animated icon), plus games.json, the list the server serves.
//
//   promo_media --out build/test/generated/crosspromo
#include <stb_image_write.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "tools/promo_media/Picture.h"
#include "tools/promo_media/VideoWriter.h"

namespace fs = std::filesystem;

namespace {

struct Game {
    const char* name;     // as the server lists it; one has a ":" on purpose
    const char* slug;     // archive file names on the server
    const char* package;  // store package id
    const char* adjust;   // name in click reports
    // Base of the colours and of the tune's first note. Sums given to FromHsv can pass 1, as 0.52
    // + 0.5 = 1.02 does for the first game.
    float hue;
};

// Slugs must differ, because they name the clips, the frame folders and the archives, and Zip
// replaces an archive that is already there.
const Game kGames[] = {
    {"Coral Quest", "coral-quest", "com.example.coralquest", "coralquest", 0.52f},
    {"Deep: Abyss Hunter", "abyss-hunter", "com.example.abysshunter", "abysshunter", 0.02f},
    {"Kelp Garden", "kelp-garden", "com.example.kelpgarden", "kelpgarden", 0.30f},
};

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFps = 25;
// A whole multiple of kFps: 22050 / 25 gives exactly 882 samples for each picture.
constexpr int kSampleRate = 22050;
constexpr int kIconSize = 128;
constexpr int kIconFrames = 8;
constexpr float kPi = 3.14159265f;

// Paints from back to front, since later shapes cover earlier ones: water, light, sand, then
// bubbles. `t` is in seconds.
void PaintSea(promo::Picture& p, const Game& g, float t) {
    p.VerticalGradient(promo::FromHsv(g.hue + 0.02f, 0.55f, 0.75f),
                       promo::FromHsv(g.hue + 0.08f, 0.8f, 0.18f));
    for (int i = 0; i < 3; ++i) {
        p.LightRay(kWidth * (0.2f + 0.3f * i) + 20 * std::sin(t * 0.7f + i), 35, 0.35f, 0.18f);
    }
    // Sand at the bottom.
    p.Ellipse(kWidth * 0.5f, kHeight * 1.25f, kWidth * 0.9f, kHeight * 0.42f, {0.78f, 0.7f, 0.5f});
    for (int i = 0; i < 14; ++i) {
        const float x = std::fmod(47.0f * i, static_cast<float>(kWidth));
        // Bubbles rise 30 to 45 pixels a second, and 53 * i spreads their starts. The wrap comes
        // at 396 and not at 360, so a bubble travels 36 pixels beyond the top edge before it
        // starts again at the bottom.
        const float y = kHeight - std::fmod(t * (30.0f + 5.0f * (i % 4)) + 53.0f * i, kHeight * 1.1f);
        p.Ring(x + 6 * std::sin(t * 2 + i), y, 3.0f + (i % 3), 1.2f, {0.9f, 0.97f, 1.0f}, 0.7f);
    }
}

// One clip: `variant` 0 is a big fish crossing, 1 a school circling.
std::vector<uint8_t> PaintClipFrame(const Game& g, int variant, float t) {
    promo::Picture p(kWidth, kHeight);
    PaintSea(p, g, t);
    // Half a turn of hue away from the sea, so the fish stand out in each game's colours.
    const promo::Color body = promo::FromHsv(g.hue + 0.5f, 0.75f, 0.95f);
    const promo::Color belly = promo::FromHsv(g.hue + 0.45f, 0.25f, 1.0f);
    if (variant == 0) {
        // Crosses from -80 to 720 in 2.4 s, which has to match kSeconds in WriteClip. The margin
        // of 80 is a little more than half the fish's length of 150.
        const float x = -80 + (kWidth + 160) * (t / 2.4f);
        p.Fish(x, kHeight * 0.45f + 20 * std::sin(t * 3), 150, 1, std::sin(t * 14), body, belly);
    } else {
        for (int i = 0; i < 7; ++i) {
            // Seven fish spaced evenly on an ellipse, turning 1.6 radians a second, or about 0.6
            // of a turn in a clip.
            const float a = t * 1.6f + i * 2 * kPi / 7;
            const float x = kWidth * 0.5f + 190 * std::cos(a);
            const float y = kHeight * 0.45f + 70 * std::sin(a);
            // The x position follows cos(a), so its speed has the sign of -sin(a); passing that as
            // `facing` turns each fish the way it swims.
            p.Fish(x, y, 60, -std::sin(a), std::sin(t * 16 + i), body, belly);
        }
    }
    return p.Rgb();
}

std::vector<float> Tune(const Game& g, int variant, float seconds) {
    // A few notes of a pentatonic scale, a different run for each game.
    const float scale[] = {0, 2, 4, 7, 9, 12, 14};
    std::vector<float> out(static_cast<size_t>(seconds * kSampleRate));
    const float noteSeconds = 0.3f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const int note = static_cast<int>(t / noteSeconds);
        const float local = t - note * noteSeconds;
        // Moves 3 or 4 places through the seven notes each time. Neither shares a factor with 7,
        // so all seven are played before one returns. Coral Quest starts at step 5, because 0.52 *
        // 10 is cut to 5: 12 semitones up, 660 Hz.
        const int step = (note * (3 + variant) + static_cast<int>(g.hue * 10)) % 7;
        const float freq = 330.0f * std::pow(2.0f, scale[step] / 12.0f);
        // Each note fades on its own clock and is down to about 17% after its 0.3 s.
        out[i] = 0.25f * std::sin(2 * kPi * freq * t) * std::exp(-local * 6.0f);
    }
    return out;
}

// Any early return destroys `writer`, which closes the unfinished file; main then stops with an
// error.
bool WriteClip(const fs::path& file, const Game& g, int variant) {
    constexpr float kSeconds = 2.4f;
    promo::VideoWriter writer;
    if (!writer.Open(file.string(), kWidth, kHeight, kFps, kSampleRate)) {
        return false;
    }
    const int pictures = static_cast<int>(kSeconds * kFps);
    const std::vector<float> sound = Tune(g, variant, kSeconds);
    // 52920 samples over 60 pictures give 882. The division rounds down, so with rates that do not
    // divide evenly the last few samples would be left out.
    const size_t perPicture = sound.size() / static_cast<size_t>(pictures);
    // Picture and sound go in alternately, so the muxer has little to hold back while it
    // interleaves the two streams.
    for (int i = 0; i < pictures; ++i) {
        const float t = static_cast<float>(i) / kFps;
        if (!writer.AddPicture(PaintClipFrame(g, variant, t))) {
            return false;
        }
        const auto from = sound.begin() + static_cast<ptrdiff_t>(perPicture * static_cast<size_t>(i));
        if (!writer.AddSound(std::vector<float>(from, from + static_cast<ptrdiff_t>(perPicture)))) {
            return false;
        }
    }
    return writer.Finish();
}

// Frame 8 would look like frame 0 for the fish, as its sines make one full turn in kIconFrames
// steps, so its motion loops without a jump.
bool WriteIconFrame(const fs::path& file, const Game& g, int frame) {
    promo::Picture p(kIconSize, kIconSize);
    const float t = static_cast<float>(frame) / kIconFrames;
    p.VerticalGradient(promo::FromHsv(g.hue, 0.45f, 1.0f), promo::FromHsv(g.hue + 0.06f, 0.85f, 0.55f));
    // A ripple that widens from radius 38 to 52 over the frames while its alpha falls from 0.5 to
    // 0.06.
    p.Ring(kIconSize * 0.5f, kIconSize * 0.5f, kIconSize * (0.3f + 0.12f * t), 3, {1, 1, 1}, 0.5f * (1 - t));
    p.Fish(kIconSize * 0.5f, kIconSize * (0.52f + 0.04f * std::sin(t * 2 * kPi)), kIconSize * 0.62f, 1,
           std::sin(t * 2 * kPi), promo::FromHsv(g.hue + 0.5f, 0.8f, 1.0f), {1, 1, 0.92f});
    p.Ring(kIconSize * 0.8f, kIconSize * (0.8f - 0.5f * t), 4, 1.5f, {1, 1, 1}, 0.8f);
    const std::vector<uint8_t> rgba = p.RgbaRounded(kIconSize * 0.18f);
    return stbi_write_png(file.c_str(), kIconSize, kIconSize, 4, rgba.data(), kIconSize * 4) != 0;
}

// Stores each file under its bare name, without folders, so the names within one archive must
// differ.
bool Zip(const fs::path& archive, const std::vector<fs::path>& files) {
    std::error_code ec;
    // ZIP_EXCL refuses an existing archive, so an old one goes first. The error is ignored: a
    // missing file is fine, and one that could not be removed makes zip_open fail.
    fs::remove(archive, ec);
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (zip == nullptr) {
        std::fprintf(stderr, "promo_media: cannot create %s (libzip error %d)\n", archive.c_str(), error);
        return false;
    }
    for (const fs::path& file : files) {
        // Only notes the path; libzip reads the contents in zip_close, so the files must stay in
        // place until then.
        zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
        if (source == nullptr || zip_file_add(zip, file.filename().c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            std::fprintf(stderr, "promo_media: cannot add %s: %s\n", file.c_str(), zip_strerror(zip));
            // A source belongs to the archive once it is added. After a failed add it is still
            // ours to free.
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    if (zip_close(zip) != 0) {
        std::fprintf(stderr, "promo_media: cannot write %s: %s\n", archive.c_str(), zip_strerror(zip));
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(zip);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string stamp;
    CLI::App cli{"Makes the development cross-promotion media"};
    cli.add_option("--out", out, "Folder for the archives and games.json")->required();
    cli.add_option("--stamp", stamp, "File touched when everything was written");
    // Returns from main on a bad argument, and also after printing --help.
    CLI11_PARSE(cli, argc, argv);

    const fs::path folder(out);
    const fs::path scratch = folder / "parts";
    std::error_code ec;
    fs::create_directories(scratch, ec);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Game& g : kGames) {
        std::vector<fs::path> clips;
        for (int variant = 0; variant < 2; ++variant) {
            clips.push_back(scratch / (std::string(g.slug) + "_" + std::to_string(variant + 1) + ".mp4"));
            if (!WriteClip(clips.back(), g, variant)) {
                return 1;
            }
        }
        std::vector<fs::path> frames;
        for (int i = 0; i < kIconFrames; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s_frame%d.png", g.slug, i);
            frames.push_back(scratch / std::string(g.slug) / name);
            fs::create_directories(frames.back().parent_path(), ec);
            if (!WriteIconFrame(frames.back(), g, i)) {
                std::fprintf(stderr, "promo_media: cannot write %s\n", frames.back().c_str());
                return 1;
            }
        }
        const std::string video = std::string(g.slug) + "_video.zip";
        const std::string gif = std::string(g.slug) + "_gif.zip";
        if (!Zip(folder / video, clips) || !Zip(folder / gif, frames)) {
            return 1;
        }
        nlohmann::ordered_json entry;
        entry["package_name"] = g.package;
        entry["platform"] = "android";
        entry["status"] = 1;
        entry["game_name"] = g.name;
        entry["desc"] = std::string("A made-up game to show the promotion widget: ") + g.name;
        entry["adjust_name"] = g.adjust;
        entry["video_archive"] = video;
        entry["gif_archive"] = gif;
        list.push_back(entry);
    }
    // Safe for the archives only at this point: both Zip calls for each game have closed, so
    // nothing reads the parts any more.
    fs::remove_all(scratch, ec);
    // Written after the loop, so a run that fails partway does not list archives it never made.
    std::ofstream(folder / "games.json") << list.dump(2) << '\n';
    if (!stamp.empty()) {
        std::ofstream(stamp) << "ok\n";
    }
    std::printf("promo_media: %zu games in %s\n", std::size(kGames), folder.c_str());
    return 0;
}
