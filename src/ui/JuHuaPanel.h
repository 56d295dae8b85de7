#pragma once
// The busy spinner over the whole menu: shown while a stage scene loads behind
// the black fade and while an asked-for ad is still loading; it turns 2 degrees a
// frame and switches itself off after 6 seconds unless closed sooner.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace engine {
class World;
}

namespace reef {

class JuHuaPanel : public engine::Component {
public:
    static constexpr double kShownSeconds = 6.0;

    engine::Ref<engine::Transform> JuHua;
    glm::vec3 vector{0.0f, 0.0f, -2.0f};  // degrees per frame

    void OnEnable() override;
    void Update() override;
    void CloseMySelf();

    // The menu's spinner, shown or closed; nothing when the scene has none.
    static void Show(engine::World& world);
    static void Close(engine::World& world);

    static void Reflect(engine::TypeBuilder<JuHuaPanel>& t);

private:
    engine::Routine SwitchOffLater();
    engine::RoutineHandle timer_{};
};

}  // namespace reef
