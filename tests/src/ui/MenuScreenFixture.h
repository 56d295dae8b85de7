#pragma once
// A headless menu world for the home screens and their pop-ups: every game type, the shipped
// tables, templates and sounds, the pop-up parent "UICanvas/bg/PopPanel",
// tweens, a game manager, a fixed clock and a new save record, stepped at
// the fixed 1/50 s.

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "src/game/GameManager.h"
#include "src/save/SaveManager.h"
#include "src/ui/UIManager.h"
#include "tests/src/ui/CreatureDisplayFixture.h"

namespace reef::test {

class MenuScreenTest : public CreatureDisplayTest {
protected:
    void SetUp() override {
        CreatureDisplayTest::SetUp();
        SaveManager::donsave = true;
        auto fake = std::make_unique<engine::FakeClock>(Start());
        clock = fake.get();
        world->SetClock(std::move(fake));
        world->Service<engine::Tweens>();
        BuildCanvas();
        gm = world->CreateGameObject("GameManager")->AddComponent<GameManager>();
        Frames(1);
    }
    void TearDown() override {
        SaveManager::donsave = false;
        CreatureDisplayTest::TearDown();
    }

    static engine::DateTime Start() {
        engine::DateTime t;
        engine::DateTime::FromIso8601("2026-12-23T10:00:00Z", t);
        return t;
    }

    // By path from a root object, inactive objects included.
    engine::GameObject* Find(const std::string& path) const {
        const size_t slash = path.find('/');
        engine::GameObject* root = nullptr;
        for (engine::GameObject* r : world->rootObjects()) {
            if (r->name() == path.substr(0, slash)) {
                root = r;
                break;
            }
        }
        if (root == nullptr || slash == std::string::npos) {
            return root;
        }
        engine::Transform* tr = root->transform()->Find(path.substr(slash + 1));
        return tr != nullptr ? tr->gameObject() : nullptr;
    }
    std::string TextAt(const std::string& path) const {
        engine::GameObject* go = Find(path);
        auto* label = go != nullptr ? go->GetComponent<engine::Text>() : nullptr;
        return label != nullptr ? label->text() : "<none>";
    }
    UIBase* Top() const { return UIManager::Instance()->Top(); }
    std::string TopName() const {
        UIBase* top = Top();
        return top != nullptr ? top->gameObject()->name() : "<none>";
    }
    // The rewarded ad asked for last plays to its end.
    void AdWatched() { gm->RewardADCallbake(); }
    void Seconds(double s) { Frames(static_cast<int>(s * 50 + 0.5)); }

    engine::FakeClock* clock = nullptr;
    GameManager* gm = nullptr;
};

}  // namespace reef::test
