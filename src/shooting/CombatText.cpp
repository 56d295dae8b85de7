/*
 * Shows amounts as text that tracks a world point on screen, using a pool of interface objects
 * built from the JSON documents below. Show passes to Add, which takes an entry from FreeEntry,
 * fills it and places it; Update then ages the live entries and either places them again or
 * switches them off for reuse. FreeEntry hands out pointers into entries_, so one holds only until
 * the next FreeEntry call, which may erase from the vector or grow it.
 */
#include "src/shooting/CombatText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace reef {

namespace {

const engine::Json& CanvasDocument() {
    static const engine::Json document = {
        {"name", "CombatTextCanvas"},
        {"layer", 5},
        {"components",
         {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}},
          {{"type", "Canvas"}, {"sortingOrder", CombatText::kSortingOrder}}}}};
    return document;
}

// Both anchors sit on the canvas's bottom left corner, so the position Place sets counts from
// there, as the screen point does. The raycast flags are off so that a number does not catch
// presses meant for what lies under it.
const engine::Json& EntryDocument() {
    static const engine::Json document = {
        {"name", "amount"},
        {"layer", 5},
        {"components",
         {{{"type", "RectTransform"},
           {"anchorMin", {0, 0}},
           {"anchorMax", {0, 0}},
           {"pivot", {0.5, 0.5}},
           {"sizeDelta", {320, 120}}},
          {{"type", "Text"}, {"raycastTarget", false}},
          {{"type", "CanvasGroup"}, {"blocksRaycasts", false}, {"interactable", false}}}}};
    return document;
}

}  // namespace

void CombatText::Show(int amount, const glm::vec3& worldPosition, bool critical, float size) {
    if (engine::World::Current() == nullptr) {
        return;
    }
    Instance()->Add(amount, worldPosition, critical, size);
}

// Size 1 gives 28 x 1.15 = 32 and size 3 gives 28 x 1.73 x 1.15 = 56. Sizes under 0.25, negative
// ones included, count as 0.25, which keeps the root valid and gives 16.
int CombatText::FontSizeFor(float size) {
    // Size 3 (a head hit) is about twice size 1, not three times: it must not cover the target.
    const float scale = std::sqrt(std::max(size, 0.25f)) * 1.15f;
    return std::max(8, static_cast<int>(std::lround(kBaseFontSize * scale)));
}

size_t CombatText::liveCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.live && e.object.alive(); }));
}

// Built on first need, and again if the canvas has been destroyed. A failure is logged once,
// though each later call tries again.
engine::GameObject* CombatText::Canvas() {
    if (!canvas_) {
        canvas_ = world().InstantiateDocument(CanvasDocument(), transform(), "CombatText");
        if (!canvas_ && !warnedNoCanvas_) {
            warnedNoCanvas_ = true;
            engine::log::Error(
                "CombatText: cannot make the damage number canvas (interface types not registered?)");
        }
    }
    return canvas_.get();
}

CombatText::Entry* CombatText::FreeEntry() {
    // Entries whose object was destroyed go first, so the search below cannot return one and they
    // do not count towards the limit.
    std::erase_if(entries_, [](const Entry& e) { return !e.object.alive(); });
    for (Entry& entry : entries_) {
        if (!entry.live) {
            return &entry;
        }
    }
    // Here every entry is live. The one with the greatest age is taken over, so its old amount
    // vanishes at once.
    if (entries_.size() >= kMaxEntries) {
        auto oldest = std::max_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.age < b.age; });
        return &*oldest;
    }
    engine::GameObject* canvas = Canvas();
    if (canvas == nullptr) {
        return nullptr;
    }
    engine::GameObject* go = world().InstantiateDocument(EntryDocument(), canvas->transform(), "CombatText");
    if (go == nullptr) {
        return nullptr;
    }
    Entry entry;
    entry.object = go;
    entry.text = go->GetComponent<engine::Text>();
    entry.group = go->GetComponent<engine::CanvasGroup>();
    if (engine::Text* text = entry.text.get()) {
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
        text->verticalOverflow = engine::Text::VerticalWrapMode::Overflow;
    }
    entries_.push_back(std::move(entry));
    return &entries_.back();
}

void CombatText::Add(int amount, const glm::vec3& worldPosition, bool critical, float size) {
    Entry* entry = FreeEntry();
    if (entry == nullptr) {
        return;
    }
    entry->world = worldPosition;
    entry->age = 0;
    entry->critical = critical;
    entry->size = size;
    entry->live = true;
    if (engine::Text* text = entry->text.get()) {
        text->SetText(std::to_string(amount));
        text->fontSize = FontSizeFor(size);
        // Criticals in warm red, the rest in pale yellow, both readable on blue water.
        text->color = critical ? glm::vec4(1.0f, 0.25f, 0.15f, 1.0f) : glm::vec4(1.0f, 0.95f, 0.6f, 1.0f);
    }
    entry->object->SetActive(true);
    // Placed now rather than at the next Update, so a reused entry does not appear at its previous
    // spot or with its faded alpha.
    Place(*entry);
}

// The fade is quadratic and the rise linear: at 0.5 s, t is 0.5, alpha 0.75 and the rise 40 units.
// Alpha is set before the camera check, so the fade goes on without a camera.
void CombatText::Place(Entry& entry) {
    const float t = std::clamp(entry.age / kSeconds, 0.0f, 1.0f);
    if (engine::CanvasGroup* group = entry.group.get()) {
        group->alpha = 1.0f - t * t;
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(entry.object->transform());
    engine::Camera* camera = engine::Camera::main(world());
    if (rect == nullptr || camera == nullptr) {
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(entry.world);
    if (screen.z <= 0) {
        // Behind the camera: nothing to show this frame.
        if (engine::CanvasGroup* group = entry.group.get()) {
            group->alpha = 0;
        }
        return;
    }
    float scale = 1;
    if (auto* canvas = canvas_ ? canvas_->GetComponent<engine::Canvas>() : nullptr) {
        scale = std::max(canvas->scaleFactor(), 1e-3f);
    }
    // Screen pixels become canvas units by dividing by the scale factor: at factor 2, pixel 600 is
    // unit 300. The rise is added after the division, so it stays 80 units at any scale.
    rect->SetAnchoredPosition(glm::vec2(screen.x, screen.y) / scale + glm::vec2(0.0f, kRise * t));
}

void CombatText::Update() {
    // Real time: an amount shown as bullet time ends still fades in a second.
    const float dt = static_cast<float>(time().unscaledDeltaTime);
    for (Entry& entry : entries_) {
        if (!entry.live || !entry.object) {
            continue;
        }
        entry.age += dt;
        if (entry.age >= kSeconds) {
            // The entry stays in the vector with its object inactive, which is what lets FreeEntry
            // hand it out again.
            entry.live = false;
            entry.object->SetActive(false);
            continue;
        }
        Place(entry);
    }
}

}  // namespace reef
