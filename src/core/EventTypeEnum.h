#pragma once
// The events of the game-wide bus, in declaration order.

namespace reef {

enum class EventTypeEnum {
    AddScore,                // int: score
    ADthreeget,              // —
    ADdoubleget,             // int
    ADFail,                  // —
    ShowTips,                // string: message text
    Text_BulletNumByString,  // int, int: bullets left, magazine size
    InitializeAD,            // —
    WonStageLeft,            // —: a won stage's results closed, the home screen is back
    SoundPlayed,             // int: an effect's AudioType began (heard or muted), for the captions
};

const char* EventTypeName(EventTypeEnum type);

}  // namespace reef
