/*
 * Keeps a badge in step with the stock held in the save record. While enabled, the component
 * listens to BulletNumChanged, and each change runs renew, which reads the stock again and shows
 * or hides the badge. A click records this counter in Instance before it asks the port for a
 * refill.
 */
#include "src/shooting/StartBullet.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/core/AudioManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"

namespace reef {

void StartBullet::Awake() {
    if (engine::Button* button = bullet.get()) {
        // The listener holds a Ref rather than a bare pointer, so a click that arrives after this
        // component is gone does nothing.
        clickListener_ = button->onClick.AddListener([self = engine::Ref<StartBullet>(this)] {
            if (StartBullet* s = self.get()) {
                s->OnClick();
            }
        });
    }
    renew();
}

void StartBullet::OnEnable() {
    SaveData2::Instance().BulletNumChanged += CallBack<>(this, &StartBullet::renew);
    // Changes made while the component was disabled were not heard, so the badge catches up here.
    renew();
}

void StartBullet::OnDisable() {
    SaveData2::Instance().BulletNumChanged -= CallBack<>(this, &StartBullet::renew);
}

int StartBullet::Stock() const {
    const auto& stocks = SaveData::Instance().BulletNum;
    if (id < 0 || static_cast<size_t>(id) >= stocks.size()) {
        return 0;
    }
    return stocks[static_cast<size_t>(id)];
}

void StartBullet::renew() {
    if (Stock() < 1) {
        close();
    } else {
        open();
    }
}

void StartBullet::open() {
    if (engine::GameObject* badge = shownumber.get()) {
        badge->SetActive(true);
    }
    if (engine::Text* text = num.get()) {
        text->SetText(std::to_string(Stock()));
    }
}

void StartBullet::close() {
    if (engine::GameObject* badge = shownumber.get()) {
        // The number keeps its old text while hidden; open writes it afresh.
        badge->SetActive(false);
    }
}

void StartBullet::OnClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击, 1);
    Instance = this;
    Port<IBulletRefill>(world()).OpenRefill(id);
    renew();
}

void StartBullet::Reflect(engine::TypeBuilder<StartBullet>& type) {
    type.Field("id", &StartBullet::id)
        .Field("bullet", &StartBullet::bullet)
        .Field("shownumber", &StartBullet::shownumber)
        .Field("num", &StartBullet::num)
        .Field("adbut", &StartBullet::adbut);
}

}  // namespace reef
