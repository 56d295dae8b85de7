#pragma once
// Position, rotation and scale of a scene object and its place in the
// hierarchy. Rotations follow the game's convention: +z is forward, +y up,
// Euler angles apply z, then x, then y, and read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { Self, World };

template <typename T>
class TypeBuilder;
class Transform;

// Hears of one transform's moves, for a module that keeps derived data (the physics module's boxes)
// and would otherwise have to poll every transform each frame to find the few that moved.
class TransformWatch {
public:
    virtual ~TransformWatch() = default;
    // `own`: the transform's own placement or parent changed; otherwise an ancestor moved it, which is
    // only told while `hearsInheritedMoves` is set, and not again until its placement is read.
    virtual void OnTransformMoved(const Transform& transform, bool own) = 0;
    // The transform is being destroyed; the watch is dropped.
    virtual void OnTransformGone(const Transform& transform) = 0;
    bool hearsInheritedMoves = false;
};

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // --- local placement (relative to the parent) ---
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // --- world placement ---
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 lossyScale() const;
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    // Turns forward towards the target point, keeping `worldUp` as close to up as it can.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    // With `worldPositionStays` the object keeps its world placement; otherwise its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Relative path "a/b/c" below this transform; inactive children count. Null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // Counts every change of this transform's world placement; cameras compare it to skip work.
    uint64_t version() const;

    // One watch at a time (null to drop it); an observer, so it does not count as a change.
    void SetWatch(TransformWatch* watch) const { watch_ = watch; }
    TransformWatch* watch() const { return watch_; }

    // Documents set the local placement: "position", "rotation" (Euler degrees), "scale".
    static void Reflect(TypeBuilder<Transform>& type);

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    // Each angle in [0, 360).
    static glm::vec3 EulerFromQuat(const glm::quat& q);

protected:
    // Layout subclasses (the interface's rect transform) hear of every change.
    virtual void OnPlacementChanged() {}
    // Called once SetParent has settled the placement under the new parent,
    // before the object's active state follows it: layout that depends on the
    // parent's size is redone here, so the rects are final the same frame.
    virtual void OnParentChanged(bool /*worldPositionStays*/) {}

private:
    friend class World;
    friend class BuildScope;
    // Its own placement changed (or, `byAncestor`, an ancestor's).
    void MarkDirty(bool byAncestor = false);
    void MarkCleanChildrenDirty();
    void RefreshWorld() const;
    void DetachFromParent();
    // The parent's list of children whose world placement is current (see MarkDirty).
    void JoinCleanList() const;
    void LeaveCleanList() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable bool worldDirty_ = true;
    mutable bool inCleanList_ = false;
    uint64_t version_ = 0;
    mutable TransformWatch* watch_ = nullptr;
    // Children whose world placement is current, linked through them: a moved parent marks only
    // these, where walking every child reached thousands of parts that were already out of date.
    mutable Transform* firstCleanChild_ = nullptr;
    mutable Transform* prevClean_ = nullptr;
    mutable Transform* nextClean_ = nullptr;
};

}  // namespace engine
