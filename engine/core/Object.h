#pragma once
// Base of everything that lives in a scene (objects and their components): it
// owns the life token that handles check, so a handle reads empty once its
// target is destroyed.

#include <memory>

namespace engine {

class World;

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& life() const { return life_; }
    // True once Destroy has been asked for (the object itself goes at the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class World;
    std::shared_ptr<LifeToken> life_;
    bool destroyRequested_ = false;
};

}  // namespace engine
