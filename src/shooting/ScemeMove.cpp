/*
 * Flies a camera from pointer and key input. Each frame turns it first, then dollies, then moves
 * it sideways and forward, so the movement follows the new view direction. The height clamp comes
 * last and bounds the result of all the moves.
 */
#include "src/shooting/ScemeMove.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace reef {

void ScemeMove::Start() {
    // The world's main camera takes precedence; the one set in the scene document serves when
    // there is none.
    if (engine::Camera* main = engine::Camera::main(world())) {
        camera = main;
    }
    if (camera) {
        // Dragging adds to these angles, so starting from the camera's own avoids a jump at the
        // first drag.
        rota = camera->transform()->eulerAngles();
    }
}

void ScemeMove::Update() {
    engine::Camera* cam = camera.get();
    if (cam == nullptr) {
        return;
    }
    const engine::Input& input = world().input();
    engine::Transform* t = cam->transform();
    if (input.GetMouseButton(0)) {
        rota.y += input.GetAxis("Mouse X") * x_speed;
        rota.x -= input.GetAxis("Mouse Y") * y_speed;
        t->SetRotation(engine::Transform::QuatFromEuler(rota));
    }
    Dolly(input.GetAxis("Mouse ScrollWheel"));
    if (input.GetKey("space")) {
        // At the default speeds this is one unit up along the camera's own up axis and one unit
        // back along world z.
        Dolly(-0.1f);
    }
    // Read after the dolly calls, since they write the position themselves; an earlier copy would
    // undo them.
    glm::vec3 p = t->position();
    p += t->right() * input.GetAxis("Horizontal") * h_speed;
    p += t->forward() * input.GetAxis("Vertical");
    p.y = std::clamp(p.y, groundDis, skyDis);
    t->SetPosition(p);
}

void ScemeMove::Dolly(float scroll) {
    engine::Transform* t = camera->transform();
    t->SetPosition(t->position() + (-t->up() * scroll * m_speed) + glm::vec3(0, 0, 1) * scroll * f_speed);
}

void ScemeMove::Reflect(engine::TypeBuilder<ScemeMove>& type) {
    type.Field("x_speed", &ScemeMove::x_speed)
        .Field("y_speed", &ScemeMove::y_speed)
        .Field("m_speed", &ScemeMove::m_speed)
        .Field("f_speed", &ScemeMove::f_speed)
        .Field("h_speed", &ScemeMove::h_speed)
        .Field("groundDis", &ScemeMove::groundDis)
        .Field("skyDis", &ScemeMove::skyDis)
        .Field("camera", &ScemeMove::camera);
}

}  // namespace reef
