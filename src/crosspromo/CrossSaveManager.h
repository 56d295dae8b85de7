#pragma once
// Makes sure the cross-promotion save file exists and writes the record when
// the application is paused, resumed or closed. Added to the download
// manager's object a few seconds after start-up.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace reef {

class CrossSaveManager : public engine::Component {
public:
    void Awake() override;

    // Writes the record, if it has been read, to the file; false (logged) when it could not.
    static bool Save();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Reflect(engine::TypeBuilder<CrossSaveManager>&) {}
};

}  // namespace reef
