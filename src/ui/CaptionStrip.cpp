/*
 * Turns played sounds into timed caption lines. While enabled, the component listens for
 * SoundPlayed; a sound found in the caption table becomes an entry in lines_, and Update counts
 * its time down. Awake builds a fixed set of line objects once, and Show maps the entries onto
 * them. lines_ is the state, oldest first, and the objects only mirror it, so every change to
 * lines_ must be followed by Show.
 */
#include "src/ui/CaptionStrip.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AccessOptions.h"
#include "src/core/CallBack.h"
#include "src/core/EventCenter.h"
#include "src/data/DataManager.h"

namespace reef {

namespace {

// The sounds that tell the player something, and the language table's row of each caption.
constexpr std::array<std::pair<AudioType, std::string_view>, 13> kCaptions{{
    {AudioType::鱼加速游动, "3311"},
    {AudioType::危险, "3312"},
    {AudioType::奖杯获得, "3313"},
    {AudioType::星星达成, "3314"},
    {AudioType::胜利, "3315"},
    {AudioType::失败, "3316"},
    {AudioType::死亡, "3317"},
    {AudioType::发现新物种, "3318"},
    {AudioType::捕到鱼, "3319"},
    {AudioType::Ready, "3320"},
    {AudioType::Go, "3321"},
    {AudioType::钱不够, "3322"},
    {AudioType::爆炸弹, "3323"},
}};

// One line: a dark backing sized to the strip's width, the text on it. Bottom-up from the
// strip's foot, kLineHeight apart.
constexpr float kLineHeight = 40.0f;

// Index 0 sits at the strip's foot and index 1 at 44 units (40 high plus a gap of 4). The line
// starts inactive and stays hidden until Show has an entry for it.
engine::Json LineDocument(int index) {
    const float y = static_cast<float>(index) * (kLineHeight + 4.0f);
    return {
        {"name", "line" + std::to_string(index)},
        {"layer", 5},
        {"active", false},
        {"components",
         {{{"type", "RectTransform"},
           {"anchorMin", {0, 0}},
           {"anchorMax", {1, 0}},
           {"pivot", {0, 0}},
           {"anchoredPosition", {0, y}},
           {"sizeDelta", {0, kLineHeight}}},
          {{"type", "Image"}, {"color", "#020E1AD0"}, {"sprite", "ui/round12"}, {"imageType", "sliced"}}}},
        {"children",
         {{{"name", "text"},
           {"layer", 5},
           {"components",
            {{{"type", "RectTransform"},
              {"anchorMin", {0, 0}},
              {"anchorMax", {1, 1}},
              {"offsetMin", {14, 0}},
              {"offsetMax", {-10, 0}}},
             {{"type", "Text"},
              {"fontSize", 22},
              {"alignment", "MiddleLeft"},
              {"color", "#FFFFFF"},
              {"raycastTarget", false}}}}}}}};
}

}  // namespace

// SoundPlayed queues only sounds that have an id here, which is why Show can dereference the
// result without a check. The view points at a string literal, so it stays valid.
std::optional<std::string_view> CaptionStrip::CaptionOf(AudioType sound) {
    for (const auto& [type, id] : kCaptions) {
        if (type == sound) {
            return id;
        }
    }
    return std::nullopt;
}

void CaptionStrip::Reflect(engine::TypeBuilder<CaptionStrip>& /*type*/) {}

void CaptionStrip::Awake() {
    for (int i = 0; i < kLines; ++i) {
        engine::GameObject* line = world().InstantiateDocument(LineDocument(i), transform(), "caption line");
        engine::Transform* text = line != nullptr ? line->transform()->Find("text") : nullptr;
        // A slot is added even when the line or its text is missing, so the index in texts_ stays
        // equal to the row on screen; Show and shown skip the null ones.
        texts_.emplace_back(text != nullptr ? text->gameObject()->GetComponent<engine::Text>() : nullptr);
    }
}

void CaptionStrip::OnEnable() {
    EventCenter::AddListener(EventTypeEnum::SoundPlayed, CallBack<int>(this, &CaptionStrip::SoundPlayed));
}

void CaptionStrip::OnDisable() {
    EventCenter::RemoveListener(EventTypeEnum::SoundPlayed, CallBack<int>(this, &CaptionStrip::SoundPlayed));
    // Emptying the entries before Show switches the lines off, so a strip enabled again starts
    // blank.
    lines_.clear();
    Show();
}

void CaptionStrip::SoundPlayed(int sound) {
    const auto type = static_cast<AudioType>(sound);
    if (!access_options::Captions(world()) || !CaptionOf(type)) {
        return;
    }
    // Heard again while it shows: the line moves to the bottom and stays its full time.
    std::erase_if(lines_, [type](const Line& l) { return l.sound == type; });
    lines_.push_back({type, kShownSeconds});
    // A call adds one entry at most, so dropping the oldest one is enough: with A and B showing, C
    // leaves B and C.
    if (lines_.size() > static_cast<size_t>(kLines)) {
        lines_.erase(lines_.begin());
    }
    Show();
}

void CaptionStrip::Update() {
    // Turning the option off takes down captions already on screen at the next update, not just
    // later ones.
    if (!access_options::Captions(world())) {
        lines_.clear();
    }
    const double dt = world().time().unscaledDeltaTime;
    for (Line& l : lines_) {
        l.left -= dt;
    }
    std::erase_if(lines_, [](const Line& l) { return l.left <= 0; });
    // Runs even when no entry has changed, because Show fetches the text anew each time; that is
    // how a language change reaches a line already showing.
    Show();
}

std::vector<std::string> CaptionStrip::shown() const {
    std::vector<std::string> out;
    for (const auto& text : texts_) {
        const engine::Text* t = text.get();
        if (t != nullptr && t->gameObject()->transform()->parent()->gameObject()->activeSelf()) {
            out.push_back(t->text());
        }
    }
    // texts_ runs from the foot upwards, which is newest first, so the list is turned round to
    // give oldest first.
    std::reverse(out.begin(), out.end());
    return out;
}

void CaptionStrip::Show() {
    DataManager* table = DataManager::Instance();
    // Newest at the bottom line, older ones above it.
    for (size_t i = 0; i < texts_.size(); ++i) {
        engine::Text* text = texts_[i].get();
        if (text == nullptr) {
            continue;
        }
        const bool on = i < lines_.size();
        engine::GameObject* line = text->transform()->parent()->gameObject();
        if (line->activeSelf() != on) {
            line->SetActive(on);
        }
        if (on) {
            // With entries A then B, row 0 takes index 1 (B) and row 1 takes index 0 (A). `on`
            // guarantees i < size, so the unsigned subtraction cannot wrap.
            const Line& l = lines_[lines_.size() - 1 - i];
            text->SetText(table->GetLocalText(*CaptionOf(l.sound)));
        }
    }
}

}  // namespace reef
