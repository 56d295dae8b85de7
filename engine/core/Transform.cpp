#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) {
        d += 360.0f;
    }
    // fmod can hand back exactly 360 after the addition for tiny negatives.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Transform::Transform() = default;

void Transform::Reflect(TypeBuilder<Transform>& type) {
    type.Property<glm::vec3>(
            "position", [](const Transform& t) { return t.localPosition(); },
            [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); })
        .Property<glm::quat>(
            "rotation", [](const Transform& t) { return t.localRotation(); },
            [](Transform& t, const glm::quat& q) { t.SetLocalRotation(q); })
        .Property<glm::vec3>(
            "scale", [](const Transform& t) { return t.localScale(); },
            [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
}
Transform::~Transform() {
    if (watch_ != nullptr) {
        watch_->OnTransformGone(*this);
    }
    LeaveCleanList();
    // Children that outlive their parent must neither point back here nor keep a placement worked
    // out from it.
    MarkCleanChildrenDirty();
}

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
    // Inverse of R = Ry * Rx * Rz; m[c][r] is glm's column-major layout.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1];
    float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    float y = 0;
    float z = 0;
    if (std::abs(m12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkDirty(bool byAncestor) {
    // A dirty transform's whole subtree is dirty (reading a matrix cleans its ancestors first), so
    // only the children read since the last change need marking, and they are on the clean list: a
    // creature that moves every frame marks the one part something read, not all its parts. A
    // transform already dirty was not read since its version last moved; its own change still counts.
    if (byAncestor && worldDirty_) {
        return;
    }
    if (!byAncestor) {
        LeaveCleanList();
    }
    worldDirty_ = true;
    ++version_;
    if (watch_ != nullptr && (!byAncestor || watch_->hearsInheritedMoves)) {
        watch_->OnTransformMoved(*this, !byAncestor);
    }
    OnPlacementChanged();
    MarkCleanChildrenDirty();
}

void Transform::MarkCleanChildrenDirty() {
    Transform* child = firstCleanChild_;
    firstCleanChild_ = nullptr;
    while (child != nullptr) {
        Transform* next = child->nextClean_;
        child->prevClean_ = child->nextClean_ = nullptr;
        child->inCleanList_ = false;
        child->MarkDirty(true);
        child = next;
    }
}

void Transform::JoinCleanList() const {
    if (parent_ == nullptr || inCleanList_) {
        return;
    }
    nextClean_ = parent_->firstCleanChild_;
    prevClean_ = nullptr;
    if (nextClean_ != nullptr) {
        nextClean_->prevClean_ = const_cast<Transform*>(this);
    }
    parent_->firstCleanChild_ = const_cast<Transform*>(this);
    inCleanList_ = true;
}

void Transform::LeaveCleanList() const {
    if (!inCleanList_) {
        return;
    }
    if (prevClean_ != nullptr) {
        prevClean_->nextClean_ = nextClean_;
    } else if (parent_ != nullptr) {
        parent_->firstCleanChild_ = nextClean_;
    }
    if (nextClean_ != nullptr) {
        nextClean_->prevClean_ = prevClean_;
    }
    prevClean_ = nextClean_ = nullptr;
    inCleanList_ = false;
}

uint64_t Transform::version() const {
    return version_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::RefreshWorld() const {
    // The world rotation and scale are kept with the matrix: colliders, the aim and the creatures ask
    // for them many times a frame, and each asking used to walk up to the root. The local matrix is
    // written out (rotation columns scaled, then the position) rather than multiplied together.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 local(1.0f);
    local[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
    local[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
    local[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
    local[3] = glm::vec4(localPosition_, 1.0f);
    if (parent_ != nullptr) {
        const glm::mat4& p = parent_->localToWorldMatrix();
        // Both are affine: the bottom rows stay (0, 0, 0, 1), so three columns of a 3x3 product
        // and one transformed point make the whole product.
        const glm::mat3 pl(p);
        const glm::vec3 pt(p[3]);
        world_[0] = glm::vec4(pl * glm::vec3(local[0]), 0.0f);
        world_[1] = glm::vec4(pl * glm::vec3(local[1]), 0.0f);
        world_[2] = glm::vec4(pl * glm::vec3(local[2]), 0.0f);
        world_[3] = glm::vec4(pl * localPosition_ + pt, 1.0f);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
        worldDirty_ = false;
        JoinCleanList();
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldDirty_ = false;
    }
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        RefreshWorld();
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ =
        parent_ != nullptr ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1)) : p;
    MarkDirty();
}

glm::quat Transform::rotation() const {
    if (worldDirty_) {
        RefreshWorld();
    }
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    localRotation_ =
        parent_ != nullptr ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetRotation(q);
    SetPosition(p);
}

glm::vec3 Transform::lossyScale() const {
    if (worldDirty_) {
        RefreshWorld();
    }
    return worldScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat r = QuatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) {
        return;
    }
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) {
        up = glm::vec3(0, 0, 1);
    }
    SetRotation(glm::quatLookAtLH(dir, up));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) {
        auto roots = gameObject()->world().rootObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;  // root order is the order of loading
    }
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    // Drawing order of interface siblings follows this order.
    OnPlacementChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_ != nullptr) {
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
    }
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return t;
}

void Transform::DetachFromParent() {
    LeaveCleanList();
    if (parent_ != nullptr) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(this)) {
        return;  // would make a cycle
    }
    glm::vec3 p = position();
    glm::quat r = rotation();
    glm::vec3 s = lossyScale();
    Transform* old = parent_;
    DetachFromParent();
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(this);
    }
    if (worldPositionStays) {
        glm::vec3 parentScale = parent != nullptr ? parent->lossyScale() : glm::vec3(1.0f);
        localScale_ = glm::vec3(parentScale.x != 0 ? s.x / parentScale.x : s.x,
                                parentScale.y != 0 ? s.y / parentScale.y : s.y,
                                parentScale.z != 0 ? s.z / parentScale.z : s.z);
        MarkDirty();
        SetRotation(r);
        SetPosition(p);
    } else {
        MarkDirty();
    }
    OnParentChanged(worldPositionStays);
    gameObject()->world().OnParentChanged(gameObject(), old);
}

}  // namespace engine
