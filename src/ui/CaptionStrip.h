#pragma once
// Captions of the sounds that carry meaning (a creature charging, the danger warning,
// a trophy, a star, the stage's end, …), shown when the `captions` option is on: a
// short line on a dark backing for each, newest at the bottom, on the left of the
// screen above the buttons' strip, where neither the aim point nor the battle's
// readouts are. A line stays a few seconds of real time (bullet time does not keep
// it up) and a sound heard again while its line shows renews it. The lines follow
// the language at once.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "src/core/AudioType.h"

namespace reef {

class CaptionStrip : public engine::Component {
public:
    // Lines shown at once (what fits under the night-vision button), and seconds (real time) each stays.
    static constexpr int kLines = 2;
    static constexpr double kShownSeconds = 3.0;

    // The text id of a sound's caption, or nothing for a sound without one.
    static std::optional<std::string_view> CaptionOf(AudioType sound);

    // The captions on screen now, oldest first.
    std::vector<std::string> shown() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<CaptionStrip>& type);

private:
    struct Line {
        AudioType sound;
        double left = 0;  // seconds before it goes
    };

    void SoundPlayed(int sound);
    void Show();

    std::vector<Line> lines_;
    std::vector<engine::Ref<engine::Text>> texts_;
};

}  // namespace reef
