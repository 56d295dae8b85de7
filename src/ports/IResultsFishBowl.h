#pragma once
// What the results of a won stage need of the fish bowl screen, which sits
// above them: the "new fish" show of the fish caught in the battle, and the
// bowl's side of a won trophy. The fish bowl installs itself in the world's
// Ports while it lives; with none (a stage played without the menu) nothing is shown.

namespace reef {

class IResultsFishBowl {
public:
    static constexpr const char* kPortName = "IResultsFishBowl";
    virtual ~IResultsFishBowl() = default;
    // Replays the catches of the battle.
    virtual void winshowgetfish() {}
    // Trophy `trophyId` was won. The results panel has already written it into
    // the save record and the event log (SuccessPanel::RecordTrophy): the bowl
    // only brings its own display up to date.
    virtual void GetTrophy(int /*trophyId*/) {}
};

}  // namespace reef
