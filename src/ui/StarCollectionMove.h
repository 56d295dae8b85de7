#pragma once
// Stars that pop in one after another and fly into the slots of a target
// bar, each leaving a flash where it lands. The stars are this object's
// children; a slot is a child of the bar handed to PlayStarTween.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace reef {

// Called once per star: false when it lands, true for each star still
// flying when the component is destroyed.
using FinishedCallBack = std::function<void(bool isOnDestroy)>;

class StarCollectionMove : public engine::Component {
public:
    // Stars past the first ten go round the slots again from slot 0.
    static constexpr int kSlotWrap = 10;
    // Seconds of scaled time.
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kStarGapSeconds = 0.3f;
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kFlashSeconds = 1.0f;
    static constexpr float kArrivalScale = 0.1f;

    // --- set in the template ---
    engine::Ref<engine::GameObject> _starLightEffect;  // flash played where a star lands

    // Rest position (world) of each child star, taken at creation.
    std::vector<glm::vec3> _starInitPos;
    // Stars still flying.
    int _starCount = 0;
    FinishedCallBack _callBack;

    // The slot of star `index` among `slotCount` slots, or -1 when it has none.
    static int SlotFor(int index, int slotCount);

    void Awake() override;
    void OnDestroy() override;

    void PlayStarTween(int starCount, engine::Transform* _expImgParent, FinishedCallBack callBack);
    engine::Routine StarTweenToPos(engine::Ref<engine::Transform> star, glm::vec3 pos, float duration,
                                   float delay, FinishedCallBack callback);

    static void Reflect(engine::TypeBuilder<StarCollectionMove>& t);
};

}  // namespace reef
