// The shipped interface against what draws it: every icon a label writes is in the icon
// font, every picture a widget names is a file, the menu has a flag for every country, the
// weapon shop shows every gun and every round as a model of its own, and no screen is a
// placeholder.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/MeshFactory.h"
#include "engine/ui/Font.h"

namespace reef::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Menu scene first, then the .json files directly inside Prefabs/UI; subfolders are not entered.
// The directory order is unspecified, so callers must not rely on it. A missing folder makes
// directory_iterator throw, which fails the test instead of checking nothing.
std::vector<fs::path> InterfaceDocuments() {
    std::vector<fs::path> files{fs::path(REEF_ASSETS_DIR) / "Scenes" / "Menu.json"};
    for (const auto& entry : fs::directory_iterator(fs::path(REEF_ASSETS_DIR) / "Prefabs" / "UI")) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Calls `visit` with every component of every object in the document.
template <typename F>
void EachComponent(const Json& node, F&& visit) {
    // Depth first: an object's own components are visited before those of its descendants.
    // Anything that is not a JSON object is passed over silently.
    if (node.is_object()) {
        if (node.contains("components") && node["components"].is_array()) {
            for (const Json& c : node["components"]) {
                visit(c);
            }
        }
        // Nested objects may sit under either key, so one walk serves scene and prefab documents
        // alike.
        for (const char* key : {"children", "objects"}) {
            if (node.contains(key) && node[key].is_array()) {
                for (const Json& child : node[key]) {
                    EachComponent(child, visit);
                }
            }
        }
    }
}

// Decodes UTF-8 by hand so that each icon can be compared as one code point. It does not validate
// the bytes; its input comes from Json::parse, which already rejects strings that are not valid
// UTF-8.
std::u32string Utf32(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte alone gives the sequence length: 0xEE is below 0xF0 but not below 0xE0, so
        // it starts three bytes.
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte. For EE 80 80 the mask is 0xFF >> 4 = 0x0F,
        // leaving 0xE; the two following bytes add six bits each, giving 0x380 and then 0xE000.
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len && i + static_cast<size_t>(k) < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Walks each interface document once and checks components by the keys they carry. Expectations
// inside the visitor do not stop the walk, so one run reports the broken icons and pictures of all
// documents together.
TEST(InterfaceContent, EveryIconIsInTheIconFontAndEveryPictureIsAFile) {
    engine::Font font;
    ASSERT_TRUE(font.Load(engine::Font::kDefaultPath));
    ASSERT_TRUE(font.LoadFallback(engine::Font::kIconPath)) << "fonts-material-design-icons-iconfont";
    int icons = 0;
    for (const fs::path& file : InterfaceDocuments()) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file);
        const Json doc = Json::parse(in);
        EachComponent(doc, [&](const Json& c) {
            const std::string type = c.value("type", std::string());
            if (type == "Text" && c.contains("text") && c["text"].is_string()) {
                for (char32_t cp : Utf32(c["text"].get<std::string>())) {
                    // The Private Use Area of the Basic Multilingual Plane, where icon fonts put
                    // their glyphs. Ordinary letters and Chinese text fall outside it and are not
                    // looked up.
                    if (cp >= 0xE000 && cp <= 0xF8FF) {
                        ++icons;
                        EXPECT_TRUE(font.HasGlyph(cp)) << "icon U+" << std::hex << static_cast<uint32_t>(cp);
                    }
                }
            }
            for (const char* key : {"sprite", "texture"}) {
                if (c.contains(key) && c[key].is_string()) {
                    const std::string name = c[key].get<std::string>();
                    // Names are stored without an extension, so "Sprites/x" must exist as
                    // Sprites/x.png under the assets folder. Names with another prefix are not
                    // treated as files here.
                    if (name.rfind("Sprites/", 0) == 0) {
                        EXPECT_TRUE(fs::exists(fs::path(REEF_ASSETS_DIR) / (name + ".png"))) << name;
                    }
                }
            }
            if (type == "UIController") {
                // A failed ASSERT returns from this lambda only; the walk goes on with the next
                // component.
                ASSERT_TRUE(c.contains("list_County"));
                EXPECT_GE(c["list_County"].size(), 12u);
                std::set<std::string> distinct;
                for (const Json& flag : c["list_County"]) {
                    distinct.insert(flag.get<std::string>());
                    EXPECT_TRUE(fs::exists(fs::path(REEF_ASSETS_DIR) / (flag.get<std::string>() + ".png")))
                        << flag;
                }
                // The set drops repeats, so twelve entries with one flag used twice give 11
                // against 12 and fail.
                EXPECT_EQ(distinct.size(), c["list_County"].size()) << "every country its own flag";
            }
        });
    }
    // Guards against passing on nothing: if no labels were read, the glyph checks above would
    // never run.
    EXPECT_GT(icons, 20) << "the menu and battle icons are glyphs of the icon font";
}

// No screen of the shipped game is a promise of one to come: no scene, template or text table
// carries a placeholder's words, in either language (a page nothing opens included).
TEST(InterfaceContent, NoShippedScreenSaysItIsStillToCome) {
    // Phrases must be written in lower case, because each line is lowered before the search.
    const std::vector<std::string> phrases = {"敬请期待", "即将开放", "coming soon"};
    int files = 0;
    for (const char* folder : {"Scenes", "Prefabs", "Datas"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(REEF_ASSETS_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".json" && ext != ".csv")) {
                continue;
            }
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                // The lambda takes unsigned char because std::tolower is undefined for negative
                // values, which the bytes of Chinese text can be where char is signed. In the
                // default "C" locale those bytes stay unchanged, so the Chinese phrases still
                // match.
                std::transform(line.begin(), line.end(), line.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                for (const std::string& phrase : phrases) {
                    EXPECT_EQ(line.find(phrase), std::string::npos)
                        << fs::relative(entry.path(), REEF_ASSETS_DIR).string() << ":" << number << " says \""
                        << phrase << "\"";
                }
            }
        }
    }
    EXPECT_GT(files, 30) << "the shipped scenes, templates and tables were read";
}

// The weapon table's rows by prefab name: their type (SR, ShotGun, Pistol, SMG, BULLET).
std::map<std::string, std::string> WeaponTypesByPrefab() {
    // An unreadable file yields an empty map, which the caller has to check for.
    std::ifstream in(fs::path(REEF_ASSETS_DIR) / "Datas" / "WeaponData.csv");
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    // The stream holds its own copy of the row, so `line` can be reused to receive each cell.
    for (std::stringstream ss(line); std::getline(ss, line, ',');) {
        header.push_back(line);
    }
    std::map<std::string, std::string> types;
    while (std::getline(in, line)) {
        std::map<std::string, std::string> row;
        size_t i = 0;
        // Cells are paired with header names by position and split at every comma, so a cell
        // cannot contain one. Cells beyond the header are dropped.
        for (std::stringstream ss(line); std::getline(ss, line, ',') && i < header.size(); ++i) {
            row[header[i]] = line;
        }
        // Indexing a column the row lacks gives an empty string, so short or blank rows are
        // skipped here. If a prefab name repeats, the later row's type wins.
        if (!row["prefab_name"].empty()) {
            types[row["prefab_name"]] = row["Type"];
        }
    }
    return types;
}

// Looks at direct children only and returns the first match, or nullptr. The pointer refers into
// `node`, so the parsed document must outlive it.
const Json* Child(const Json& node, const std::string& name) {
    if (node.contains("children")) {
        for (const Json& c : node["children"]) {
            if (c.value("name", std::string()) == name) {
                return &c;
            }
        }
    }
    return nullptr;
}

// The weapon table drives the check: each prefab it names needs an item of that name under
// WeaponContent, with a Model child whose mesh is known, fits the weapon's type and is used by no
// other item.
TEST(InterfaceContent, TheShopShowsEveryGunAndEveryRoundAsAModelOfItsOwn) {
    const auto types = WeaponTypesByPrefab();
    ASSERT_FALSE(types.empty());
    std::ifstream in(fs::path(REEF_ASSETS_DIR) / "Prefabs" / "UI" / "WeaponPanel.json");
    const Json shop = Json::parse(in);
    const Json* content = Child(shop, "WeaponContent");
    ASSERT_NE(content, nullptr);
    std::map<std::string, std::string> shownBy;  // mesh -> the item showing it
    for (const auto& [prefab, type] : types) {
        SCOPED_TRACE(prefab);
        const Json* item = Child(*content, prefab);
        ASSERT_NE(item, nullptr) << "no preview in the shop";
        const Json* model = Child(*item, "Model");
        ASSERT_NE(model, nullptr);
        std::string mesh;
        // Without a MeshFilter the name stays empty and the checks below judge that empty name.
        for (const Json& c : (*model)["components"]) {
            if (c.value("type", std::string()) == "MeshFilter") {
                mesh = c.value("mesh", std::string());
            }
        }
        EXPECT_NE(engine::MeshLibrary::Instance().Get(mesh), nullptr) << mesh;
        // Ammunition is a round, not a gun: the free-ammunition offer shows the same model.
        EXPECT_EQ(mesh.rfind(type == "BULLET" ? "Bullet_" : "Gun#", 0), 0u) << type << " shown as " << mesh;
        // emplace leaves an existing entry alone, so for a repeated mesh `fresh` is false and `at`
        // still names the item that claimed it first.
        const auto [at, fresh] = shownBy.emplace(mesh, prefab);
        EXPECT_TRUE(fresh) << "shows the same model as " << at->second << ": " << mesh;
    }
}

}  // namespace
}  // namespace reef::test
