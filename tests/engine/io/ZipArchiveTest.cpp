// Unpacking archives from outside: honest ones land whole, hostile or broken
// ones are refused without a byte written outside (or inside) their folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/io/ZipArchive.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipBuilder.h"

namespace {

namespace fs = std::filesystem;
using engine::ZipLimits;
using engine::ZipOutcome;
using testsupport::MakeZip;
using testsupport::ZipEntry;
using Kind = engine::ZipOutcome::Kind;

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, so
// the callers compare with text that isn't empty.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a sandbox with the archive at cache/Video/game.zip and the target folder beside
// it, named game. The sandbox is removed afterwards with whatever was unpacked in it.
class ZipArchiveTest : public ::testing::Test {
protected:
    ZipArchiveTest() : root(reef::test::TestTempDir("zip")) {
        fs::create_directories(root / "cache" / "Video");
    }
    ~ZipArchiveTest() override { reef::test::RemoveTestTempDir(root); }

    // Always writes the same file, so a later archive replaces the earlier one and the sandbox
    // holds just one.
    fs::path WriteArchive(const std::string& bytes) {
        const fs::path file = root / "cache" / "Video" / "game.zip";
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Every file and folder under the sandbox, relative to it.
    std::set<std::string> Everything() const {
        std::set<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            found.insert(fs::relative(e.path(), root).string());
        }
        return found;
    }

    fs::path root;
    // Only names the target and doesn't create it, because an existing target makes extraction
    // fail.
    fs::path folder() const { return root / "cache" / "Video" / "game"; }
};

TEST_F(ZipArchiveTest, AnHonestArchiveLandsWholeThroughItsStagingFolder) {
    // The two flags of an entry mark a link and a folder, in that order. The last name starts with
    // "./", a harmless step that must be accepted.
    const auto archive = WriteArchive(MakeZip({{"clip.mp4", "video bytes"},
                                               {"frames/", "", false, true},
                                               {"frames/frame0.png", "png 0"},
                                               {"./frames/frame1.png", "png 1"}}));
    const ZipOutcome outcome = engine::ExtractZipSafely(archive, folder());
    ASSERT_EQ(outcome.kind, Kind::Extracted) << outcome.message;
    // Four entries but three files: the folder entry isn't counted.
    EXPECT_EQ(outcome.files, 3);
    EXPECT_EQ(ReadFile(folder() / "clip.mp4"), "video bytes");
    // The leading "./" is dropped, so both frames end up in the same folder.
    EXPECT_EQ(ReadFile(folder() / "frames" / "frame1.png"), "png 1");
    // The staging folder must be gone once its contents have reached the target.
    EXPECT_FALSE(fs::exists(engine::ZipStagingFolder(folder())));
}

TEST_F(ZipArchiveTest, HostileOrBrokenArchivesAreRefusedLeavingNothingBehind) {
    // Cut in half further down. A zip keeps its directory at the end, so the first half alone
    // can't be opened as an archive.
    const std::string honest = MakeZip({{"clip.mp4", std::string(5000, 'v')}, {"b.png", "b"}});
    struct Case {
        const char* what;
        std::string bytes;
        ZipLimits limits;
        const char* reason;  // in the message, for the log
    };
    ZipLimits fewEntries;
    // One fewer than the three entries of the case that uses it.
    fewEntries.maxEntries = 2;
    ZipLimits smallTotal;
    // Measured against the unpacked size: the 200 equal bytes of that case may well take up less
    // than 100 in the archive.
    smallTotal.maxTotalBytes = 100;
    // In the first case a good entry comes before the bad one, so refusing only the bad one would
    // leave ok.png behind. The second climbs out only after entering a folder. The bomb is 4 MiB
    // of zeros, which shrink to a tiny fraction, so it is refused for its ratio under the default
    // limits.
    const Case cases[] = {
        {"a parent step", MakeZip({{"ok.png", "x"}, {"../escaped.txt", "pwned"}}), {}, "outside its folder"},
        {"a parent step inside", MakeZip({{"a/../../escaped.txt", "pwned"}}), {}, "outside its folder"},
        {"an absolute path", MakeZip({{"/tmp/reef_zip_absolute.txt", "pwned"}}), {}, "outside its folder"},
        {"a backslash path", MakeZip({{"..\\escaped.txt", "pwned"}}), {}, "outside its folder"},
        {"a link", MakeZip({{"clip.mp4", "/etc/passwd", true}}), {}, "link"},
        {"too many entries", MakeZip({{"a", "1"}, {"b", "2"}, {"c", "3"}}), fewEntries, "entries"},
        {"too many bytes", MakeZip({{"a", std::string(200, 'a')}}), smallTotal, "more than 100 bytes"},
        {"a compression bomb", MakeZip({{"zeros.mp4", std::string(4 << 20, '\0')}}), {}, "ratio"},
        {"not a zip at all", "this is an error page, not an archive", {}, "cannot be opened"},
        {"a cut-off download", honest.substr(0, honest.size() / 2), {}, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty string would mean the builder failed, and the archive would then be refused for
        // the wrong reason.
        ASSERT_FALSE(c.bytes.empty());
        const auto archive = WriteArchive(c.bytes);
        const ZipOutcome outcome = engine::ExtractZipSafely(archive, folder(), c.limits);
        EXPECT_EQ(outcome.kind, Kind::Rejected) << outcome.message;
        // Ties each refusal to its own cause, so that one check can't hide that another has
        // stopped working.
        EXPECT_NE(outcome.message.find(c.reason), std::string::npos) << outcome.message;
        // Exactly what was there before the call: no target, no staging folder and no stray file.
        EXPECT_EQ(Everything(), (std::set<std::string>{"cache", "cache/Video", "cache/Video/game.zip"}));
        // The absolute path points outside the sandbox, where the listing above can't see it.
        EXPECT_FALSE(fs::exists("/tmp/reef_zip_absolute.txt"));
    }
}

TEST_F(ZipArchiveTest, LocalTroubleFailsSoTheNextStartTriesAgain) {
    const auto archive = WriteArchive(MakeZip({{"clip.mp4", "v"}}));
    // Something already at the target is never unpacked over.
    fs::create_directories(folder());
    // Failed and not Rejected: the archive is fine and the obstacle is local, so a later try can
    // succeed.
    EXPECT_EQ(engine::ExtractZipSafely(archive, folder()).kind, Kind::Failed);
    // Cleared so that the next call can fail only because of the stop flag.
    fs::remove_all(folder());
    // A stop request (the game quitting) ends the work and leaves no half folder.
    std::atomic<bool> stop = true;
    // The flag is already set when the call begins, so the extraction must check it before it
    // finishes. The empty braces keep the default limits.
    EXPECT_EQ(engine::ExtractZipSafely(archive, folder(), {}, &stop).kind, Kind::Failed);
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_FALSE(fs::exists(engine::ZipStagingFolder(folder())));
    // A missing archive.
    EXPECT_NE(engine::ExtractZipSafely(root / "none.zip", folder()).kind, Kind::Extracted);
}

TEST_F(ZipArchiveTest, AStagingFolderLeftByAnInterruptedRunIsCleared) {
    const auto archive = WriteArchive(MakeZip({{"clip.mp4", "new"}}));
    fs::create_directories(engine::ZipStagingFolder(folder()));
    // Stands in for a run that ended midway; the name differs from the archive's own entry, so a
    // leftover can be told apart.
    std::ofstream(engine::ZipStagingFolder(folder()) / "half.mp4") << "half";
    ASSERT_EQ(engine::ExtractZipSafely(archive, folder()).kind, Kind::Extracted);
    // If the old staging folder were reused as it is, this file would move into the target along
    // with the new ones.
    EXPECT_FALSE(fs::exists(folder() / "half.mp4"));
    EXPECT_EQ(ReadFile(folder() / "clip.mp4"), "new");
}

}  // namespace
