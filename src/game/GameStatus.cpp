/*
 * Tops up the test money once, then samples the frame rate. The first enable adds the money and
 * switches the object off, so frames are collected only after something activates it again. Update
 * fills a list of per-frame rates, which the ShowFrames routine averages, displays and empties in
 * turn.
 */
#include "src/game/GameStatus.h"

#include <numeric>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"

namespace reef {

void GameStatus::OnEnable() {
    if (!firstEnable_) {
        return;
    }
    firstEnable_ = false;
    // The whole sum is added, not just the difference: 99,999,999 becomes 199,999,999.
    if (SaveData::Instance().Money() < kTestMoney) {
        Port<IMainMenu>(world()).AddMoney(kTestMoney, 2);
    }
    gameObject()->SetActive(false);
}

void GameStatus::Update() {
    const double dt = world().time().deltaTime;
    // A zero delta would divide by zero; a frame of 0.016 s is stored as 62.
    if (dt > 0) {
        frameCollect.push_back(static_cast<int>(1.0 / dt));
    }
}

engine::Routine GameStatus::ShowFrames() {
    for (;;) {
        co_await engine::WaitForSeconds(0.2);
        std::string shown = "5";
        if (!frameCollect.empty()) {
            const long long sum = std::accumulate(frameCollect.begin(), frameCollect.end(), 0LL);
            shown = std::to_string(sum / static_cast<long long>(frameCollect.size()));
        }
        if (engine::Text* text = txt.get()) {
            text->SetText(shown);
        }
        frameCollect.clear();
    }
}

void GameStatus::Success() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    EventCenter::Broadcast(EventTypeEnum::AddScore, 1000);
}

void GameStatus::Reflect(engine::TypeBuilder<GameStatus>& type) {
    type.Field("txt", &GameStatus::txt);
}

}  // namespace reef
