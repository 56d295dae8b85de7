#pragma once

namespace reef {

// Optional interface of a component on a pooled object: called each time the
// pool hands the object out again, before it is activated.
class IReset {
public:
    virtual ~IReset() = default;
    virtual void ResetStatus() = 0;
};

}  // namespace reef
