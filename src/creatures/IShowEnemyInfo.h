#pragma once
// The scope's target readout of a creature: name, value and danger level on
// three lines separated by line feeds.

#include <string>

namespace reef {

class IShowEnemyInfo {
public:
    virtual ~IShowEnemyInfo() = default;
    virtual std::string GetInfo() = 0;
};

}  // namespace reef
