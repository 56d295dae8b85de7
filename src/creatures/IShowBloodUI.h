#pragma once
// A creature whose health display can be shown while it is aimed at.

namespace reef {

class IShowBloodUI {
public:
    virtual ~IShowBloodUI() = default;
    virtual void OpenUI() = 0;
    virtual void CloseUI() = 0;
};

}  // namespace reef
