#pragma once
// Lives for the whole run: creates the save folder and a first record on the
// first start, and writes the record when the game quits or changes focus, at
// the end of every frame in which progress was marked changed, and every few
// seconds when the record no longer matches what was last written.

#include "engine/core/Component.h"

namespace reef {

class SaveManager : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

    // Seconds of real time between the checks for changes nobody marked (idle income, say).
    static constexpr double kCheckSeconds = 5.0;
    // Seconds of real time at least between two writes of marked changes.
    static constexpr double kMinWriteSeconds = 0.5;

    // Writes the loaded record to the save file; false (logged) when it could
    // not. Does nothing while donsave is set or when no record is loaded (after
    // clinesavedata, so quitting cannot bring the deleted file back).
    static bool Save();
    // Set by the debugging panel after it deleted the save, just before quitting.
    static inline bool donsave = false;

    // Application notices: quitting and every focus change save.
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool hasFocus) override;
    // Pausing saves nothing by itself: the focus change that comes with it saves.
    void OnApplicationPause(bool paused) override;

private:
    double sinceCheck_ = 0;
    // Starts past the minimum, so the first change is written at once.
    double sinceWrite_ = kMinWriteSeconds;
};

}  // namespace reef
