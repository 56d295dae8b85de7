/*
 * Goes once through the given creatures and makes each living neighbour in range charge or flee by
 * its attack ratio, counting the reactions it started.
 */
#include "src/creatures/CreatureAlarm.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "src/creatures/IEnemyFlee.h"
#include "src/creatures/IEnemyRunAttack.h"

namespace reef {

AlarmResult CreatureAlarm::Raise(const IEnemyInfo* struck, const glm::vec3& struckPosition,
                                 const std::vector<IEnemyInfo*>& creatures, float influenceLength) {
    AlarmResult result;
    for (IEnemyInfo* creature : creatures) {
        if (creature == nullptr || creature == struck) {
            continue;
        }
        auto* component = dynamic_cast<engine::Component*>(creature);
        if (component == nullptr) {
            continue;
        }
        // The edge is included: a creature at exactly influenceLength still reacts.
        if (glm::distance(component->transform()->position(), struckPosition) > influenceLength) {
            continue;
        }
        if (creature->state() == AnimalState::die) {
            continue;
        }
        engine::GameObject* go = component->gameObject();
        // A ratio of 50 charges and 49 flees. An aggressive creature without IEnemyRunAttack does
        // nothing; it does not fall back to fleeing.
        if (creature->attackRatio() >= kAggressiveRatio) {
            if (auto* charger = go->GetComponent<IEnemyRunAttack>()) {
                charger->EnemyRunAttack();
                ++result.charged;
            }
        } else if (auto* runner = go->GetComponent<IEnemyFlee>()) {
            runner->EnemyFlee();
            ++result.fled;
        }
    }
    return result;
}

}  // namespace reef
