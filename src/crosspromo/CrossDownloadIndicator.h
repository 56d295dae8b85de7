#pragma once
// The home screen's small note while promoted games arrive: the label, a bar
// with the progress of the archive coming in now, and "n / m" archives. Shown
// only on the home screen and only while an archive is downloading.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/crosspromo/GameStateProbe.h"

namespace reef {

class CrossDownloadIndicator : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;  // shown and hidden as a whole
    engine::Ref<engine::Image> bar;         // filled horizontally with the archive's progress
    engine::Ref<engine::Text> count;        // "n / m"

    void Update() override;

    static void Reflect(engine::TypeBuilder<CrossDownloadIndicator>& type);

private:
    GameStateProbe probe_;
};

}  // namespace reef
