#pragma once
// Floating damage numbers: an amount shown at a world position as interface
// text on an overlay canvas, rising and fading over about a second of real
// time. Entries are pooled; without a camera or a renderer nothing is drawn
// but the bookkeeping runs the same.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "src/core/MonoSingleton.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace reef {

class CombatText : public MonoSingleton<CombatText> {
public:
    // Seconds of real time an amount stays.
    static constexpr float kSeconds = 1.0f;
    // Canvas units an amount rises over its life.
    static constexpr float kRise = 80.0f;
    // Font size of size 1; size n shows n times larger on a gentler curve.
    static constexpr int kBaseFontSize = 28;
    // Entries kept at most; the oldest is reused beyond that.
    static constexpr size_t kMaxEntries = 32;
    static constexpr int kSortingOrder = 90;

    struct Entry {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Text> text;
        engine::Ref<engine::CanvasGroup> group;
        glm::vec3 world{0.0f};
        float age = 0;
        bool critical = false;
        float size = 1;
        bool live = false;
    };

    // Shows `amount` at `worldPosition`.
    static void Show(int amount, const glm::vec3& worldPosition, bool critical, float size);
    void Add(int amount, const glm::vec3& worldPosition, bool critical, float size);

    const std::vector<Entry>& entries() const { return entries_; }
    size_t liveCount() const;
    static int FontSizeFor(float size);

    void Update() override;

private:
    engine::GameObject* Canvas();
    Entry* FreeEntry();
    void Place(Entry& entry);

    engine::Ref<engine::GameObject> canvas_;
    std::vector<Entry> entries_;
    bool warnedNoCanvas_ = false;
};

}  // namespace reef
