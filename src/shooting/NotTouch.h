#pragma once
// The miss marker: an empty object that flies on from where a bullet missed
// and carries the bullet along, so a miss is seen to go into the distance.
// Once it has travelled 50 units of world z it lets go and removes itself 3 s later.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace reef {

class BulletScript;

class NotTouch : public engine::Component {
public:
    // Units per second of scaled time along the marker's forward axis.
    static constexpr float kSpeed = 50.0f;
    static constexpr float kReach = 50.0f;
    static constexpr float kRemoveAfter = 3.0f;

    glm::vec3 startv3{0.0f};
    // The bullet object carried along.
    engine::Ref<engine::GameObject> bulletobj;
    bool isdelete = false;

    // Carries `bullet` only while the hand-out current at this call is live: once the
    // pooled bullet is fired again it belongs to that shot, not to this marker.
    void Carry(BulletScript* bullet);

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<NotTouch>& type) {
        type.Field("startv3", &NotTouch::startv3)
            .Field("bulletobj", &NotTouch::bulletobj)
            .Field("isdelete", &NotTouch::isdelete);
    }

private:
    bool Carries() const;

    engine::Ref<BulletScript> bullet_;
    uint64_t handout_ = 0;
};

}  // namespace reef
