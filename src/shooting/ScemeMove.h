#pragma once
// A free-flying camera for looking a scene over during development: drag to
// turn, keys to fly, held between a floor and a ceiling height.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"

namespace reef {

class ScemeMove : public engine::Component {
public:
    glm::vec3 rota{0.0f};  // Euler degrees of the camera
    float x_speed = 50;    // degrees per unit of "Mouse X"
    float y_speed = 50;
    float m_speed = 10;   // dolly along down per unit of scroll
    float f_speed = 10;   // dolly along world forward per unit of scroll
    float h_speed = 1;    // sideways units per frame of "Horizontal"
    float groundDis = 5;  // lowest camera height
    float skyDis = 50;    // highest camera height
    engine::Ref<engine::Camera> camera;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<ScemeMove>& type);

private:
    void Dolly(float scroll);
};

}  // namespace reef
