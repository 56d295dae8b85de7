#pragma once
// Sends the publisher's analytics events: keeps the latest record of each
// kind, writes it to the log and hands label and JSON to the publisher SDK.

#include <map>
#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "src/services/IPublisherSdk.h"
#include "src/services/tamiroEvents.h"

namespace reef {

class tamiroLogManager : public engine::Component {
public:
    // The one manager, set at creation; null before and after it lives.
    static tamiroLogManager* Instance();

    // The placement table in the publisher's terms, filled once.
    static const std::map<adtype, adtype_data>& adtypelist();

    void Awake() override;
    void OnDestroy() override;

    template <typename T>
    requires std::is_base_of_v<tamiro_event, T>
    void OnEventV3(T t) {
        const eventtype type = t.type;
        addevent(std::make_shared<T>(std::move(t)));
        OnEventV3(type);
    }
    void addevent(std::shared_ptr<tamiro_event> t);
    void OnEventV3(eventtype clas);

    const std::map<eventtype, std::shared_ptr<tamiro_event>>& eventlist() const { return eventlist_; }

    // Sends through whichever manager lives; without one the event is logged as lost.
    template <typename T>
    static void Send(T t) {
        if (tamiroLogManager* manager = Instance()) {
            manager->OnEventV3(std::move(t));
        } else {
            engine::log::Warning("analytics: no tamiroLogManager in the scene; {} not sent", t.name);
        }
    }

private:
    IPublisherSdk& sdk();

    std::map<eventtype, std::shared_ptr<tamiro_event>> eventlist_;
    static inline engine::Ref<tamiroLogManager> instance_;
};

}  // namespace reef
