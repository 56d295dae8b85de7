// The checks a journey step can name: what the player must see at a checkpoint.
#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "app/journey/Journey.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/core/AudioManager.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/shooting/CameraNightVisionManager.h"
#include "src/shooting/WeaponScript.h"
#include "src/ui/CaptionStrip.h"
#include "src/ui/LevelItem.h"
#include "src/ui/StagePanel.h"
#include "src/ui/SuccessPanel.h"
#include "src/ui/UIBase.h"
#include "src/ui/UIManager.h"

namespace reef::journey {

namespace {

// Gives null both for a missing object and for one whose transform is not a RectTransform, so
// callers handle the two with a single test.
engine::RectTransform* RectOf(engine::GameObject* go) {
    return go != nullptr ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

// Rounds to whole pixels for the log line only. The checks compare the unrounded values, so two
// rects can read alike here and still differ by more than the tolerance.
std::string Describe(const engine::UiRect& r) {
    return fmt::format("({:.0f}, {:.0f}) {:.0f}x{:.0f}", r.x, r.y, r.width, r.height);
}

}  // namespace

bool JourneyRunner::Visible(engine::GameObject* go) {
    if (go == nullptr || !go->activeInHierarchy()) {
        return false;
    }
    // The scale includes that of the parents, so a widget inside a panel shrunk to zero counts as
    // hidden even though it is active itself. The absolute value lets a mirrored widget, with a
    // negative scale, count as shown.
    const glm::vec3 s = go->transform()->lossyScale();
    return std::abs(s.x) > 1e-3f && std::abs(s.y) > 1e-3f;
}

// Picks the check by the step's name, then reports through Note whatever the outcome. Each check
// fills in detail with what it saw, passing or failing, so the log line explains itself. The
// result is also returned to the caller.
bool JourneyRunner::Check(const Json& step) {
    const std::string check = step.value("check", std::string());
    std::string detail;
    bool ok = false;
    // Several checks measure screen rects or cast a ray into the UI, so the layout is brought up
    // to date before any of them looks.
    world_.Service<engine::UiSystem>().UpdateLayout();
    if (check == "active") {
        ok = CheckActive(step, detail);
    } else if (check == "text") {
        ok = CheckText(step, detail);
    } else if (check == "top") {
        ok = CheckTop(step, detail);
    } else if (check == "samePlace") {
        ok = CheckSamePlace(step, detail);
    } else if (check == "colour") {
        ok = CheckColour(step, detail);
    } else if (check == "caption") {
        ok = CheckCaption(step, detail);
    } else if (check == "sizeOnScreen") {
        ok = CheckSizeOnScreen(step, detail);
    } else if (check == "insideScreen") {
        ok = CheckInsideScreen(step, detail);
    } else if (check == "starsShownEqualStored") {
        ok = CheckStarsShownEqualStored(detail);
    } else if (check == "music") {
        ok = CheckMusic(step, detail);
    } else if (check == "aiming") {
        ok = CheckAiming(step, detail);
    } else if (check == "money") {
        ok = CheckMoney(step, detail);
    } else if (check == "weapon") {
        ok = CheckWeapon(step, detail);
    } else if (check == "nightVision") {
        ok = CheckNightVision(step, detail);
    } else if (check == "fishDrawnInNightVision") {
        ok = CheckFishDrawnInNightVision(detail);
    } else if (check == "stageListStars") {
        ok = CheckStageListStars(step, detail);
    } else if (check == "nothingUnderAimPoint") {
        ok = CheckNothingUnderAimPoint(detail);
    } else if (check == "focus") {
        ok = CheckFocus(step, detail);
    } else {
        // ok is still false here, so a misspelled or absent check name fails the step instead of
        // passing unnoticed.
        detail = "no such check";
    }
    // The log names the check and its target, as in "text Title", unless the step gives its own
    // wording under "say", which replaces the whole label.
    std::string label = check;
    if (step.contains("target")) {
        label += " " + step["target"].get<std::string>();
    }
    Note(step.value("say", label), ok, detail);
    return ok;
}

// A target that cannot be found counts as not shown. With "value" false such a step passes, and
// only the detail tells "not there" from "there, not shown".
bool JourneyRunner::CheckActive(const Json& step, std::string& detail) {
    const std::string target = step.value("target", std::string());
    const bool want = step.value("value", true);
    engine::GameObject* go = Find(target);
    const bool shown = Visible(go);
    detail = shown ? "shown" : (go == nullptr ? "not there" : "there, not shown");
    return shown == want;
}

bool JourneyRunner::CheckText(const Json& step, std::string& detail) {
    engine::GameObject* go = Find(step.value("target", std::string()));
    auto* text = go != nullptr ? go->GetComponent<engine::Text>() : nullptr;
    if (text == nullptr || !Visible(go)) {
        detail = "no text shown";
        return false;
    }
    detail = "\"" + text->text() + "\"";
    // "equals" wins when a step has both keys. A step with neither only asks that the target shows
    // a text at all.
    if (step.contains("equals")) {
        return text->text() == step["equals"].get<std::string>();
    }
    return text->text().find(step.value("contains", std::string())) != std::string::npos;
}

bool JourneyRunner::CheckTop(const Json& step, std::string& detail) {
    UIBase* top = UIManager::Instance()->Top();
    detail = top != nullptr ? top->gameObject()->name() : "<none>";
    return detail == step.value("value", std::string("<none>"));
}

// Compares with the rect remembered under "as", or under the target's own name when "as" is
// absent. An earlier step must have stored it, or the check fails.
bool JourneyRunner::CheckSamePlace(const Json& step, std::string& detail) {
    const std::string target = step.value("target", std::string());
    auto it = remembered_.find(step.value("as", target));
    engine::RectTransform* rt = RectOf(Find(target));
    if (it == remembered_.end() || rt == nullptr) {
        detail = it == remembered_.end() ? "nothing remembered under that name" : "not there";
        return false;
    }
    const engine::UiRect now = rt->screenRect();
    detail = "now " + Describe(now) + ", was " + Describe(it->second);
    // Position and size must each agree to under half a pixel: a left edge that goes from 100 to
    // 100.4 passes, one that goes to 100.5 does not.
    return std::abs(now.x - it->second.x) < 0.5f && std::abs(now.y - it->second.y) < 0.5f &&
           std::abs(now.width - it->second.width) < 0.5f && std::abs(now.height - it->second.height) < 0.5f;
}

// Compares widths only. A widget remembered 200 wide and now 240 gives 1.200, which passes for a
// "ratio" of 1.2 with the default tolerance of 0.01. Without "ratio" the width must be unchanged.
bool JourneyRunner::CheckSizeOnScreen(const Json& step, std::string& detail) {
    const std::string target = step.value("target", std::string());
    auto it = remembered_.find(step.value("as", target));
    engine::RectTransform* rt = RectOf(Find(target));
    // The remembered width is the divisor below, so a rect of no width is turned away here, under
    // the same "not there" as a missing target.
    if (it == remembered_.end() || rt == nullptr || it->second.width <= 0) {
        detail = it == remembered_.end() ? "nothing remembered under that name" : "not there";
        return false;
    }
    const float ratio = rt->screenRect().width / it->second.width;
    const float want = step.value("ratio", 1.0f);
    detail = fmt::format("{:.3f} times as wide as remembered", ratio);
    return std::abs(ratio - want) < step.value("within", 0.01f);
}

// Reads the colour set on the widget, not the drawn picture. Alpha is left out, and the target
// need not be visible.
bool JourneyRunner::CheckColour(const Json& step, std::string& detail) {
    engine::GameObject* go = Find(step.value("target", std::string()));
    auto* graphic = go != nullptr ? go->GetComponent<engine::Graphic>() : nullptr;
    if (graphic == nullptr) {
        detail = "no image or text there";
        return false;
    }
    const glm::vec4 c = graphic->color;
    // Out-of-range channels are clamped before rounding, so each fits two hex digits: 0.5 becomes
    // 127.5, rounds to 128 and prints as 80.
    const auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    detail = fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
    // A plain string comparison: the step must write the colour with the leading # and capital
    // letters, such as #FF8000.
    return detail == step.value("equals", std::string());
}

// Passes when some shown line contains the wanted words, or, with "shown" false, when none does. A
// scene without a caption strip fails either way.
bool JourneyRunner::CheckCaption(const Json& step, std::string& detail) {
    auto* strip = world_.FindObjectOfType<CaptionStrip>();
    if (strip == nullptr) {
        detail = "no captions in the scene";
        return false;
    }
    const std::vector<std::string> lines = strip->shown();
    const std::string want = step.value("contains", std::string());
    detail = lines.empty() ? "none shown" : "";
    for (const std::string& l : lines) {
        detail += (detail.empty() ? "\"" : ", \"") + l + "\"";
    }
    const bool found = std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.find(want) != std::string::npos; });
    return found == step.value("shown", true);
}

bool JourneyRunner::CheckInsideScreen(const Json& step, std::string& detail) {
    engine::GameObject* go = Find(step.value("target", std::string()));
    engine::RectTransform* rt = RectOf(go);
    if (rt == nullptr || !Visible(go)) {
        detail = "not shown";
        return false;
    }
    const engine::UiRect r = rt->screenRect();
    const float w = static_cast<float>(world_.screen().width);
    const float h = static_cast<float>(world_.screen().height);
    detail = Describe(r) + fmt::format(" on {:.0f}x{:.0f}", w, h);
    // A widget of a pixel or less in either direction fails, and each edge may overhang by half a
    // pixel for rounding. On a screen 1920 wide, a right edge at 1920.4 passes and one at 1921
    // fails.
    return r.width > 1 && r.height > 1 && r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= w + 0.5f &&
           r.yMax() <= h + 0.5f;
}

// Counts the stars visible on the results panel and compares them with the saved count. The
// results panel must be the top one, so this belongs right after a win, before anything else
// opens.
bool JourneyRunner::CheckStarsShownEqualStored(std::string& detail) {
    auto* results = dynamic_cast<SuccessPanel*>(UIManager::Instance()->Top());
    GameManager* gm = world_.FindObjectOfType<GameManager>(true);
    if (results == nullptr || gm == nullptr) {
        detail = "no results panel on top";
        return false;
    }
    int shown = 0;
    for (const auto& star : results->array_StarObj) {
        shown += Visible(star.get()) ? 1 : 0;
    }
    const auto& stored = SaveData2::Instance().List_LevelStarCount();
    // The panel opened on the stage just won; the list behind it has moved on already.
    int level = 0;
    // The highest stage id on record is taken as the stage just won. With records of 3 stars for
    // stage 1 and 2 for stage 2, the panel must show 2. Use this check after winning the furthest
    // stage so far.
    for (const auto& [id, count] : stored) {
        level = std::max(level, id);
    }
    auto it = stored.find(level);
    // -1 can never equal a number of stars shown, so a missing record fails.
    const int saved = it != stored.end() ? it->second : -1;
    detail = fmt::format("{} shown, {} stored for stage {}", shown, saved, level);
    return shown > 0 && shown == saved;
}

bool JourneyRunner::CheckStageListStars(const Json& step, std::string& detail) {
    const int stage = step.value("stage", 1);
    StagePanel* stages = StagePanel::Instance.get();
    engine::ListView* list = stages != nullptr ? stages->listView2.get() : nullptr;
    // The stage number serves directly as the item index. A stage scrolled out of view has no item
    // to read, so the journey must bring it into view first.
    engine::ListViewItem* item = list != nullptr ? list->GetShownItemByItemIndex(stage) : nullptr;
    auto* entry = item != nullptr ? item->gameObject()->GetComponent<LevelItem>() : nullptr;
    if (entry == nullptr) {
        detail = "the stage is not in view in the list";
        return false;
    }
    int shown = 0;
    for (const auto& star : entry->starList) {
        shown += Visible(star.get()) ? 1 : 0;
    }
    const auto& stored = SaveData2::Instance().List_LevelStarCount();
    auto it = stored.find(stage);
    // Unlike on the results panel, a stage without a record counts as 0 here: it must show no
    // stars, and then the check passes.
    const int saved = it != stored.end() ? it->second : 0;
    detail = fmt::format("{} shown under stage {}, {} stored", shown, stage, saved);
    return shown == saved;
}

bool JourneyRunner::CheckMusic(const Json& step, std::string& detail) {
    AudioManager* audio = AudioManager::Instance();
    // The order matters: the source must be alive before it is asked anything, and it must have a
    // clip before the path is read below.
    const bool playing = audio->bgm.alive() && audio->bgm->isPlaying() && audio->bgm->clip();
    detail = playing ? audio->bgm->clip()->resourcePath() : "no music";
    return playing && detail == step.value("clip", std::string("Audio/鱼缸BGM"));
}

// Without a weapon aiming is false, so a step with "value" false passes and the detail says "no
// weapon".
bool JourneyRunner::CheckAiming(const Json& step, std::string& detail) {
    WeaponScript* weapon = WeaponScript::Instance.get();
    const bool aiming = weapon != nullptr && weapon->isAiming;
    detail = weapon == nullptr ? "no weapon" : (aiming ? "raised" : "lowered");
    return aiming == step.value("value", true);
}

// The focus must be on the named widget and its ring must be showing; focus with a hidden ring
// fails. The name alone is compared, not the path.
bool JourneyRunner::CheckFocus(const Json& step, std::string& detail) {
    engine::FocusNavigator& focus = world_.Service<engine::UiSystem>().focus();
    engine::GameObject* go = focus.focused();
    detail =
        go == nullptr ? "nothing focused" : go->name() + (focus.shown() ? ", ring shown" : ", ring hidden");
    return go != nullptr && focus.shown() && go->name() == step.value("target", std::string());
}

bool JourneyRunner::CheckMoney(const Json& step, std::string& detail) {
    const int money = SaveData::Instance().Money();
    detail = std::to_string(money);
    return money == step.value("equals", 0);
}

bool JourneyRunner::CheckWeapon(const Json& step, std::string& detail) {
    SaveData& save = SaveData::Instance();
    const int id = step.value("id", 0);
    const bool owned = save.List_WeaponGot.Contains(id);
    detail =
        fmt::format("gun {} {}, gun {} equipped", id, owned ? "owned" : "not owned", save.nowSelectWeapon);
    // "equipped" true asks that the gun is both owned and selected, and "owned" is then ignored.
    // "equipped" false is the same as leaving it out: it does not ask that the gun is put away.
    if (step.value("equipped", false)) {
        return owned && save.nowSelectWeapon == id;
    }
    return owned == step.value("owned", true);
}

bool JourneyRunner::CheckNightVision(const Json& step, std::string& detail) {
    CameraNightVisionManager* nv = CameraNightVisionManager::Instance();
    // A scene without the manager counts as normal view, so it passes a step with "value" false.
    const bool night = nv != nullptr && nv->state == CameraNightVisionManager::State::night;
    detail = night ? "night" : "normal";
    return night == step.value("value", true);
}

// Draws one frame, projects each creature's hit zones into it, and compares the brightness inside
// each box with the water round it. Fails when there is no picture, or when no creature could be
// judged.
bool JourneyRunner::CheckFishDrawnInNightVision(std::string& detail) {
    // From the picture: every creature on screen stands out from the green of the view.
    if (!picture_.read || !picture_.setDrawing) {
        detail = "no picture in this run";
        return false;
    }
    // Drawing is switched on for a single frame and is off afterwards, whatever it was before. The
    // game moves on by that frame too, so the creatures' places are read after it, to match the
    // picture.
    picture_.setDrawing(true);
    driver_.RunFrames(1);
    picture_.setDrawing(false);
    std::vector<uint8_t> rgba;
    int w = 0;
    int h = 0;
    WaveManager* waves = WaveManager::instance();
    engine::Camera* camera = engine::Camera::main(world_);
    if (!picture_.read(rgba, w, h) || waves == nullptr || camera == nullptr || w <= 0 || h <= 0) {
        detail = "no picture, creatures or camera";
        return false;
    }
    // Brightness from 0 to 255. Here y counts up from the bottom, as the projected points do,
    // while the picture's rows start at the top, hence the flip: in a picture 1080 high, y 0 reads
    // row 1079.
    auto luma = [&](int x, int y) {
        const size_t i =
            (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return 0.299f * rgba[i] + 0.587f * rgba[i + 1] + 0.114f * rgba[i + 2];
    };
    std::vector<float> all;
    // Every fourth pixel each way is enough for a median: 1920x1080 gives 480 by 270 samples.
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4) {
            all.push_back(luma(x, y));
        }
    }
    std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() / 2), all.end());
    const float median = all[all.size() / 2];
    // The camera answers in screen pixels, and the picture may have another size: a 960 wide
    // picture of a 1920 wide screen gives 0.5. The max keeps a zero screen size from dividing.
    const float sx = static_cast<float>(w) / static_cast<float>(std::max(1, world_.screen().width));
    const float sy = static_cast<float>(h) / static_cast<float>(std::max(1, world_.screen().height));
    int seen = 0;
    int standOut = 0;
    std::string each;
    // Where each body is on screen: the box round its hit zones, seen from the camera.
    struct ScreenBox {
        // The limits start inside out, so the first corner sets both. A creature with no matching
        // zone keeps them that way: its size is negative, which drops it below, and no point can
        // lie within it.
        glm::vec2 lo{1e9f};
        glm::vec2 hi{-1e9f};
        bool behind = false;
    };
    std::vector<ScreenBox> boxes;
    for (engine::Transform* creature : waves->GetAllEnemy()) {
        ScreenBox box;
        for (engine::Collider* zone : creature->gameObject()->GetComponentsInChildren<engine::Collider>()) {
            if (!zone->gameObject()->CompareTag("Bird")) {
                continue;
            }
            const engine::Aabb b = zone->bounds();
            // The three bits of the counter choose min or max for x, y and z: corner 5, binary
            // 101, is max x, min y, max z. All eight are needed, since any of them may be
            // outermost once projected.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 at((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                                   (corner & 4) ? b.max.z : b.min.z);
                const glm::vec3 p = camera->WorldToScreenPoint(at);
                // One corner behind the camera rules out the whole box, because its projected
                // place would mean nothing.
                box.behind = box.behind || p.z <= 0;
                box.lo = glm::min(box.lo, glm::vec2(p.x * sx, p.y * sy));
                box.hi = glm::max(box.hi, glm::vec2(p.x * sx, p.y * sy));
            }
        }
        boxes.push_back(box);
    }
    // The sea round a body leaves out the other bodies in front of or behind it.
    auto onAnother = [&](size_t self, int x, int y) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            const ScreenBox& o = boxes[i];
            if (i != self && !o.behind && x >= o.lo.x && x <= o.hi.x && y >= o.lo.y && y <= o.hi.y) {
                return true;
            }
        }
        return false;
    };
    for (size_t self = 0; self < boxes.size(); ++self) {
        const glm::vec2 lo = boxes[self].lo;
        const glm::vec2 hi = boxes[self].hi;
        const bool behind = boxes[self].behind;
        const glm::vec2 size = hi - lo;
        // In front, big enough to judge, and clear of the bars along the picture's edges.
        if (behind || size.x < 16 || size.y < 10 || lo.x < w / 10.0f || hi.x > w * 0.88f || lo.y < h / 6.0f ||
            hi.y > h * 0.82f) {
            continue;
        }
        ++seen;
        // The body against the sea right round it: the bright end of the body beside the median
        // of a ring outside it (the noise and the scan lines are in both alike).
        const glm::vec2 mid = (lo + hi) * 0.5f;
        std::vector<float> inside;
        std::vector<float> around;
        // Steps are in half-sizes of the box, so 1 is its edge. For a box 100 wide centred at 500,
        // the body is sampled out to 535 and the ring from 565 to 580. The band between is
        // skipped, as it may hold either body or water.
        for (float fy = -1.6f; fy <= 1.6f; fy += 0.1f) {
            for (float fx = -1.6f; fx <= 1.6f; fx += 0.1f) {
                const float d = std::max(std::abs(fx), std::abs(fy));
                const int x = std::clamp(static_cast<int>(mid.x + fx * size.x * 0.5f), 0, w - 1);
                const int y = std::clamp(static_cast<int>(mid.y + fy * size.y * 0.5f), 0, h - 1);
                if (d <= 0.7f) {
                    inside.push_back(luma(x, y));
                } else if (d >= 1.3f && !onAnother(self, x, y)) {
                    around.push_back(luma(x, y));
                }
            }
        }
        if (around.empty()) {
            --seen;  // hidden among the others: no sea of its own to judge against
            continue;
        }
        std::sort(inside.begin(), inside.end());
        std::nth_element(around.begin(), around.begin() + static_cast<long>(around.size() / 2), around.end());
        // The upper quartile, not the maximum, so a few bright specks of noise do not decide it,
        // and not the median, since the box also takes in water round the body's outline.
        const float bright = inside[inside.size() * 3 / 4];
        // Night vision lights the sand near the stand too: a body seen against it is judged
        // against the view as a whole, as a player's eye takes it in.
        const float ring = around[around.size() / 2];
        // With a view median of 60, a ring of 85 is over 80 and gives way to 60, while a ring of
        // 75 is used as it is.
        const float sea = ring > median + kLitSeabed ? median : ring;
        each += fmt::format(" {:.0f}/{:.0f} at {:.0f},{:.0f}", bright, sea, mid.x, mid.y);
        // Either margin is enough. Against a sea of 60, a body at 90 misses 140 but beats 81, so
        // it stands out.
        standOut += bright > sea + kNightVisionContrast || bright > sea * kNightVisionRatio ? 1 : 0;
    }
    detail =
        fmt::format("{} of {} creatures on screen stand out (creature/sea at x,y:{}; view median {:.0f})",
                    standOut, seen, each, median);
    // One creature that fails to stand out fails the check, and so does a view with none to judge;
    // a journey should come here with fish well inside the picture.
    return seen > 0 && standOut == seen;
}

bool JourneyRunner::CheckNothingUnderAimPoint(std::string& detail) {
    // A press at the aim point must reach the gun, not a widget lying over it.
    const glm::vec2 centre(static_cast<float>(world_.screen().width) * 0.5f,
                           static_cast<float>(world_.screen().height) * 0.5f);
    // The ray finds any widget that would take the press, and its path goes into the detail so the
    // one in the way can be traced.
    engine::GameObject* hit = world_.Service<engine::UiSystem>().Raycast(centre);
    detail = hit != nullptr ? "covered by " + hit->path() : "free";
    return hit == nullptr;
}

}  // namespace reef::journey
