#pragma once
// Debugging aid placed in a scene by hand: tops the money up for testing and
// can show the average frame rate.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace reef {

class GameStatus : public engine::Component {
public:
    static constexpr int kTestMoney = 100000000;

    engine::Ref<engine::Text> txt;
    // Whole frames per second of each frame since the last display.
    std::vector<int> frameCollect;

    // Shows the average every 0.2 s; nothing starts it by itself.
    engine::Routine ShowFrames();
    void Success();

    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<GameStatus>& type);

private:
    bool firstEnable_ = true;
};

}  // namespace reef
