/*
 * Holds the game objects of one running game, carries their components from Awake to OnDestroy,
 * and runs the start, update and destroy steps of a frame. Objects are owned by objects_; roots_,
 * the parent links and the update lists hold plain pointers into them, so FreeTree must clear
 * those before it frees anything. Creation links an object first, then RefreshActive compares its
 * flag with its parent's and sets off Awake and OnEnable, which in turn fill the start queue and
 * update lists. Destroy requests wait in a queue until RunDestroyQueue deactivates the target,
 * calls OnDestroy and frees it. Component code can re-enter the world from inside these calls, so
 * flags are set before a call and handles tested again after it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {
// Head of a chain of living worlds linked through previousCurrent_: making world B while A is
// current puts B in front, and destroying B makes A current again.
World* gCurrentWorld = nullptr;
// Slack in seconds for comparing a due time with the clock. Ten steps of 0.1 add up to
// 0.9999999999999999 in doubles, and an entry due at 1.0 should still count as due then.
constexpr double kDueEpsilon = 1e-7;
}  // namespace

// Count, or a value outside the enum, gives "?". Leaving out a default case lets the compiler warn
// when a new phase has no name here.
const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "input";
        case FramePhase::Start:
            return "start";
        case FramePhase::Update:
            return "update";
        case FramePhase::Routines:
            return "routines";
        case FramePhase::Tweens:
            return "tweens";
        case FramePhase::LateUpdate:
            return "late-update";
        case FramePhase::PhysicsSync:
            return "physics-sync";
        case FramePhase::Render:
            return "render";
        case FramePhase::EndOfFrame:
            return "end-of-frame";
        case FramePhase::DestroyQueue:
            return "destroy-queue";
        case FramePhase::Count:
            break;
    }
    return "?";
}

// Members are built in the order the class declares them: time_ must stay declared before
// routines_, which takes it here. The scene manager receives the world while members declared
// after it, such as objects_, do not exist yet, so its constructor must not use them.
World::World() : clock_(std::make_unique<SystemClock>()), routines_(time_), scenes_(*this) {
    previousCurrent_ = gCurrentWorld;
    gCurrentWorld = this;
    registry_.Add<Transform>("Transform");
    // The owner arrives as a bare pointer and is cast straight back, so routines must be
    // registered under a Component pointer; the address of anything else would be misread here.
    routines_.SetOwnerDescriber([](const void* owner) {
        return owner == nullptr ? std::string("(no owner)") : static_cast<const Component*>(owner)->path();
    });
}

World::~World() {
    // Routines end before their owners are torn down, so none is left running for a component that
    // is about to go.
    routines_.StopAll();
    // Tear the scene down with the usual calls so components can let go of what they hold.
    for (GameObject* root : std::vector<GameObject*>(roots_)) {
        // The loop walks a copy because this call erases the root from roots_.
        DestroyObjectNow(root);
    }
    while (!objects_.empty()) {
        // Templates and anything left over: no calls, just free them.
        GameObject* go = objects_.back().get();
        // Climb to the top of the tree first: FreeTree does not unlink its argument from a parent,
        // so starting at a child would leave the parent with a dangling entry.
        while (go->transform()->parent() != nullptr) {
            go = go->transform()->parent()->gameObject();
        }
        FreeTree(go);
    }
    // Services go last, newest first: objects may have called into them on their way out.
    while (!services_.empty()) {
        // Popped one at a time because clearing the vector would not promise newest-first order.
        services_.pop_back();
    }
    // A world that is not the current one leaves the current pointer alone.
    if (gCurrentWorld == this) {
        gCurrentWorld = previousCurrent_;
    }
}

World* World::Current() {
    return gCurrentWorld;
}

// The pointer is borrowed, so the caller must keep the system alive until it is removed. Null and
// a second add to the same phase are ignored, but one system may sit in several phases. Count is
// not a valid phase here, as it would index past the array.
void World::AddSystem(FramePhase phase, IFrameSystem* system) {
    auto& list = systems_[static_cast<size_t>(phase)];
    if (system != nullptr && std::find(list.begin(), list.end(), system) == list.end()) {
        list.push_back(system);
    }
}

void World::RemoveSystem(FramePhase phase, IFrameSystem* system) {
    auto& list = systems_[static_cast<size_t>(phase)];
    list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

// --- making objects ------------------------------------------------------------

GameObject* World::NewObject(std::string name, Transform* parent, bool building) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this));
    GameObject* go = owned.get();
    go->name_ = std::move(name);
    // While this flag is set, RefreshActive returns at once and MarkActive passes the object by,
    // so no Awake can run on a half-built tree.
    go->building_ = building;
    // The index must equal the object's position in objects_ at all times; FreeTree uses it to
    // remove the object without a search.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    // The transform is wired by hand instead of through AttachComponent. It is the first entry in
    // components_, and its isTransform_ mark keeps it out of the Awake, OnEnable and OnDestroy
    // calls and stops it from being removed alone.
    auto transform = std::make_unique<Transform>();
    go->transform_ = transform.get();
    transform->gameObject_ = go;
    transform->transform_ = transform.get();
    transform->ownerWorld_ = this;
    transform->isTransform_ = true;
    go->components_.push_back(std::move(transform));
    if (parent != nullptr) {
        // Linked directly, as the last sibling, without passing through OnParentChanged. Nothing
        // is activated yet; that is left to the caller.
        parent->children_.push_back(go->transform_);
        go->transform_->parent_ = parent;
    } else {
        AddRoot(go, SceneSlot::Active);
    }
    return go;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name), parent, false);
    RefreshActive(go);
    return go;
}

void World::AddRoot(GameObject* object, SceneSlot slot) {
    object->rootSlot_ = slot;
    // A template stays out of roots_, so searches, notices and scene unloading do not reach it. It
    // is still owned by objects_ and is freed with the world at the latest.
    if (slot != SceneSlot::Asset) {
        roots_.push_back(object);
    }
}

// Does nothing for an object that is not listed, which FreeTree relies on when it frees children
// and templates.
void World::RemoveRoot(GameObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it != roots_.end()) {
        roots_.erase(it);
    }
}

// Must run after the transform has its new parent, since it reads that as the current one; a null
// oldParent means the object was a root.
void World::OnParentChanged(GameObject* object, Transform* oldParent) {
    if (oldParent == nullptr) {
        RemoveRoot(object);
    }
    if (object->transform()->parent() == nullptr) {
        // A child that becomes a root takes the slot of the tree it left, so one detached from a
        // persistent parent also survives a scene unload. One detached from a template becomes an
        // ordinary active-scene root.
        SceneSlot slot = oldParent != nullptr ? oldParent->gameObject()->slot() : object->rootSlot_;
        AddRoot(object, slot == SceneSlot::Asset ? SceneSlot::Active : slot);
    }
    RefreshActive(object);
}

GameObject* World::InstantiateDocument(const Json& document, Transform* parent, const std::string& where) {
    DocumentBuilder builder(*this, where);
    GameObject* root = builder.Build(document, parent);
    if (root != nullptr) {
        // Activation waits until the whole tree is built, so an Awake can find its siblings and
        // children.
        RefreshActive(root);
    }
    return root;
}

GameObject* World::CreateAsset(std::shared_ptr<const Json> document, const std::string& resourcePath) {
    DocumentBuilder builder(*this, resourcePath);
    // The path stays on this stack only while the build runs, so that a template which contains
    // itself can be recognised.
    prefabsBeingBuilt_.push_back(resourcePath);
    GameObject* root = builder.Build(*document, nullptr);
    prefabsBeingBuilt_.pop_back();
    if (root == nullptr) {
        return nullptr;
    }
    // A build without a parent leaves the root listed in the scene, so it is moved to the asset
    // slot. No RefreshActive follows, and a later one would find it inactive because of that slot.
    RemoveRoot(root);
    AddRoot(root, SceneSlot::Asset);
    root->resourcePath_ = resourcePath;
    // Keeping the document lets BuildCopy build from it directly instead of writing the template
    // out for each copy.
    root->sourceDocument_ = std::move(document);
    return root;
}

GameObject* World::BuildCopy(GameObject* original) {
    // A template from resources is built from its own document; anything else is written out first.
    if (original->sourceDocument_) {
        // The copy comes from the stored document, so changes made to the template object after it
        // was built do not show up in it.
        DocumentBuilder builder(*this, original->resourcePath_);
        return builder.Build(*original->sourceDocument_, nullptr);
    }
    DocumentWriter writer;
    Json document = writer.Write(original);
    // The builder is given the address of what externals() returns, so the writer has to outlive
    // the Build call.
    DocumentBuilder builder(*this, original->path(), &writer.externals());
    return builder.Build(document, nullptr);
}

GameObject* World::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (original == nullptr) {
        log::Error("Instantiate: the template is null");
        return nullptr;
    }
    glm::vec3 position = original->transform()->position();
    glm::quat rotation = original->transform()->rotation();
    GameObject* copy = BuildCopy(original);
    if (copy == nullptr) {
        return nullptr;
    }
    if (parent != nullptr) {
        // With worldPositionStays the copy first takes the original's world pose, which SetParent
        // then preserves. Without it the copy's local values are kept and read relative to the new
        // parent.
        if (worldPositionStays) {
            copy->transform()->SetPositionAndRotation(position, rotation);
        }
        copy->transform()->SetParent(parent, worldPositionStays);
    } else {
        // The document holds local values, so a parentless copy needs the world pose. An original
        // at local (1,0,0) under an unrotated, unscaled parent at (10,0,0) gives a copy at
        // (11,0,0), not (1,0,0).
        copy->transform()->SetPositionAndRotation(position, rotation);
    }
    RefreshActive(copy);
    return copy;
}

GameObject* World::Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    if (original == nullptr) {
        log::Error("Instantiate: the template is null");
        return nullptr;
    }
    GameObject* copy = BuildCopy(original);
    if (copy == nullptr) {
        return nullptr;
    }
    if (parent != nullptr) {
        copy->transform()->SetParent(parent, false);
    }
    // The requested pose is in world space, so it is set after parenting; set earlier, SetParent
    // without worldPositionStays would reinterpret it relative to the parent.
    copy->transform()->SetPositionAndRotation(position, rotation);
    RefreshActive(copy);
    return copy;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    // Only roots can be kept; a child is kept with its root, as players expect of a manager.
    GameObject* root = object;
    while (root->transform()->parent() != nullptr) {
        root = root->transform()->parent()->gameObject();
    }
    // UnloadActiveScene destroys roots in the Active slot, so changing the slot is all that
    // keeping takes. Templates keep their own slot.
    if (root->rootSlot_ == SceneSlot::Active) {
        root->rootSlot_ = SceneSlot::Persistent;
    }
}

// --- activation ------------------------------------------------------------

template <typename Call>
bool World::CallSafely(Component* c, Call&& call, const char* what) {
    try {
        // std::invoke accepts both forms used by the callers: a member pointer such as
        // &Component::Awake, and a lambda that passes an argument.
        std::invoke(call, c);
        return true;
    } catch (const std::exception& ex) {
        log::Error("{} of {} on {} threw: {}", what, ShortTypeName(typeid(*c)), c->path(), ex.what());
    } catch (...) {
        log::Error("{} of {} on {} threw an unknown exception", what, ShortTypeName(typeid(*c)), c->path());
    }
    return false;
}

void World::DeliverNotice(ApplicationNotice notice) {
    // Handles first: a hearer may destroy or deactivate others as it answers.
    std::vector<Ref<Component>> hearers;
    ForEachInHierarchy(false, [&hearers](GameObject* go) {
        for (const auto& c : go->components()) {
            hearers.emplace_back(c.get());
        }
        return true;
    });
    for (const Ref<Component>& hearer : hearers) {
        Component* c = hearer.get();
        // Activity is checked again because an earlier hearer may have changed it. The enabled
        // flag is not checked, so disabled components on active objects hear the notice too.
        if (c == nullptr || !c->gameObject()->activeInHierarchy()) {
            continue;
        }
        switch (notice) {
            case ApplicationNotice::FocusGained:
            case ApplicationNotice::FocusLost: {
                const bool focus = notice == ApplicationNotice::FocusGained;
                CallSafely(
                    c, [focus](Component* x) { x->OnApplicationFocus(focus); }, "OnApplicationFocus");
                break;
            }
            case ApplicationNotice::Paused:
            case ApplicationNotice::Resumed: {
                const bool paused = notice == ApplicationNotice::Paused;
                CallSafely(
                    c, [paused](Component* x) { x->OnApplicationPause(paused); }, "OnApplicationPause");
                break;
            }
            case ApplicationNotice::Quit:
                CallSafely(
                    c, [](Component* x) { x->OnApplicationQuit(); }, "OnApplicationQuit");
                break;
        }
    }
}

// Compares the flag the object should have with the one it has and acts only on a difference, so
// calling it again is harmless. It trusts the parent's activeInHierarchy_, which must already be
// up to date.
void World::RefreshActive(GameObject* object) {
    if (object->building_) {
        return;
    }
    Transform* parent = object->transform()->parent();
    // A root has no parent to ask and counts as having an active one, unless it is a template;
    // this is what keeps templates asleep.
    bool parentActive =
        parent == nullptr ? object->slot() != SceneSlot::Asset : parent->gameObject()->activeInHierarchy_;
    bool shouldBeActive = parentActive && object->activeSelf_;
    if (shouldBeActive == object->activeInHierarchy_) {
        return;
    }
    if (shouldBeActive) {
        ActivateTree(object);
    } else {
        DeactivateTree(object);
    }
}

void World::ActivateTree(GameObject* object) {
    std::vector<Ref<GameObject>> woken;
    MarkActive(object, woken);
    Wake(woken);
}

void World::MarkActive(GameObject* object, std::vector<Ref<GameObject>>& out) {
    // Flags first for the whole subtree, calls after: an Awake can find every
    // object that is becoming active with it, as scene code expects.
    object->activeInHierarchy_ = true;
    out.emplace_back(object);
    for (Transform* child : object->transform()->children()) {
        GameObject* go = child->gameObject();
        // A child switched off by its own flag is left out together with everything below it. The
        // list comes out parent before child, which becomes the order of the Awake calls.
        if (go->activeSelf_ && !go->activeInHierarchy_ && !go->building_) {
            MarkActive(go, out);
        }
    }
}

// Works through one object at a time, and gives each component its Awake and then its OnEnable
// before the next component's turn. A component's OnEnable can therefore run before the Awake of a
// later one on the same object.
void World::Wake(const std::vector<Ref<GameObject>>& objects) {
    for (const auto& ref : objects) {
        GameObject* object = ref.get();
        if (object == nullptr) {
            continue;
        }
        // Copy: Awake and OnEnable may add components or children.
        std::vector<Ref<Component>> components;
        components.reserve(object->components_.size());
        for (auto& c : object->components_) {
            if (!c->isTransform_) {
                components.emplace_back(c.get());
            }
        }
        for (auto& cref : components) {
            Component* c = cref.get();
            // An earlier call may have destroyed this component or its object, or deactivated the
            // object. The handle has to be tested before the object pointer is followed.
            if (c == nullptr || !ref || !object->activeInHierarchy_) {
                continue;
            }
            if (!c->awoken_) {
                // Set before the call, so an Awake that switches its own object off and on does
                // not run twice. An Awake that throws is not tried again either.
                c->awoken_ = true;
                CallSafely(c, &Component::Awake, "Awake");
            }
            // Awake may have destroyed or disabled the component, or already caused its OnEnable
            // through a nested activation, so all of this is tested afresh.
            if (cref && ref && object->activeInHierarchy_ && c->enabled_ && !c->onEnableCalled_) {
                EnableComponent(c);
            }
        }
    }
}

// The roots share one list, so an Awake in the first can already find objects in the last. Roots
// that are switched off, already active or templates are skipped.
void World::ActivateRoots(const std::vector<GameObject*>& roots) {
    std::vector<Ref<GameObject>> woken;
    for (GameObject* root : roots) {
        if (root->activeSelf_ && !root->activeInHierarchy_ && root->slot() != SceneSlot::Asset) {
            MarkActive(root, woken);
        }
    }
    Wake(woken);
}

// Goes parent first, clearing one object's flag and making its OnDisable calls before moving to
// its children. Unlike activation, the children still read as active while their parent's
// components are being disabled.
void World::DeactivateTree(GameObject* object) {
    Ref<GameObject> self(object);
    object->activeInHierarchy_ = false;
    std::vector<Ref<Component>> components;
    for (auto& c : object->components_) {
        if (!c->isTransform_) {
            components.emplace_back(c.get());
        }
    }
    for (auto& ref : components) {
        Component* c = ref.get();
        if (c == nullptr) {
            continue;
        }
        // Routines die with the object's activity, even on a disabled component.
        routines_.StopOwnedBy(c);
        // Pairs OnDisable with an earlier OnEnable; a component that was never enabled does not
        // get one.
        if (c->onEnableCalled_) {
            DisableComponent(c);
        }
    }
    // An OnDisable may have freed this very object, in which case its child list is gone too.
    if (!self) {
        return;
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* child : object->transform()->children()) {
        children.emplace_back(child->gameObject());
    }
    for (auto& child : children) {
        if (child && child->activeInHierarchy_) {
            DeactivateTree(child.get());
        }
    }
}

// Bookkeeping comes before the OnEnable call, so a component that disables itself inside OnEnable
// is taken off the lists properly by DisableComponent.
void World::EnableComponent(Component* c) {
    c->onEnableCalled_ = true;
    // A slot is the component's index in the update list, and a negative value means it is not
    // listed. With three entries present, the new one gets slot 3.
    if (c->wantsUpdate_ && c->updateSlot_ < 0) {
        c->updateSlot_ = static_cast<int>(updateList_.size());
        updateList_.push_back(c);
    }
    if (c->wantsLateUpdate_ && c->lateUpdateSlot_ < 0) {
        c->lateUpdateSlot_ = static_cast<int>(lateUpdateList_.size());
        lateUpdateList_.push_back(c);
    }
    // Enabling, disabling and enabling again before the start phase still leaves a single queue
    // entry.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
    CallSafely(c, &Component::OnEnable, "OnEnable");
}

void World::DisableComponent(Component* c) {
    c->onEnableCalled_ = false;
    if (c->updateSlot_ >= 0) {
        // The entry is emptied, not erased: erasing would shift the slots of later components and
        // upset an update loop in progress. RunUpdatePhase closes the holes afterwards.
        updateList_[static_cast<size_t>(c->updateSlot_)] = nullptr;
        c->updateSlot_ = -1;
        updateListHoles_ = true;
    }
    if (c->lateUpdateSlot_ >= 0) {
        lateUpdateList_[static_cast<size_t>(c->lateUpdateSlot_)] = nullptr;
        c->lateUpdateSlot_ = -1;
        updateListHoles_ = true;
    }
    CallSafely(c, &Component::OnDisable, "OnDisable");
}

void World::AttachComponent(GameObject* object, std::unique_ptr<Component> c, bool wantsUpdate,
                            bool wantsLate) {
    Component* raw = c.get();
    raw->gameObject_ = object;
    raw->transform_ = object->transform_;
    raw->ownerWorld_ = this;
    raw->wantsUpdate_ = wantsUpdate;
    raw->wantsLateUpdate_ = wantsLate;
    object->components_.push_back(std::move(c));
    // On an active, finished object Awake and OnEnable run before this returns. Otherwise the
    // component waits for Wake, when the object is activated.
    if (object->activeInHierarchy_ && !object->building_) {
        Ref<Component> ref(raw);
        raw->awoken_ = true;
        CallSafely(raw, &Component::Awake, "Awake");
        // Awake may have removed the component, so the handle is tested first. If it still holds,
        // the object that owns the component is alive as well.
        if (ref && raw->enabled_ && object->activeInHierarchy_ && !raw->onEnableCalled_) {
            EnableComponent(raw);
        }
    }
}

// --- destroying ------------------------------------------------------------

void World::Destroy(Object* target, double delaySeconds) {
    if (target == nullptr) {
        return;
    }
    if (delaySeconds <= 0) {
        // Only an immediate request marks the target at once; a delayed one leaves it unmarked
        // until its time comes.
        target->destroyRequested_ = true;
    }
    // At time 10 a delay of 2.5 gives a due time of 12.5, and a negative delay counts as zero.
    // Repeated requests add further entries, which are dropped once the target is gone.
    destroyQueue_.push_back({Ref<Object>(target), time_.time + std::max(0.0, delaySeconds)});
}

// Tears the target down during the call, without the queue. Null, or an Object that is neither a
// game object nor a component, is ignored.
void World::DestroyImmediate(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(c);
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->isTransform_) {
        log::Error("a transform cannot be removed from {}; destroy the object instead", c->path());
        return;
    }
    Ref<Component> ref(c);
    routines_.StopOwnedBy(c);
    if (c->onEnableCalled_) {
        DisableComponent(c);
    }
    if (ref && c->awoken_) {
        // Cleared before the call so that a component which destroys itself again inside OnDestroy
        // does not get a second one. A component that never awoke gets none.
        c->awoken_ = false;
        CallSafely(c, &Component::OnDestroy, "OnDestroy");
    }
    if (!ref) {
        return;
    }
    // OnDisable or OnDestroy may have started new routines, so they are stopped once more before
    // the component is freed.
    routines_.StopOwnedBy(c);
    GameObject* go = c->gameObject_;
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);  // frees it; handles read empty from here on
            break;
        }
    }
}

// Works in three passes: OnDisable for the whole tree, OnDestroy for the whole tree, then freeing.
// An OnDestroy can thus still read other objects of the tree. The handle is tested between passes
// because those calls may have destroyed the object already.
void World::DestroyObjectNow(GameObject* object) {
    Ref<GameObject> self(object);
    if (object->activeInHierarchy_) {
        DeactivateTree(object);
    }
    if (!self) {
        return;
    }
    CallDestroyTree(object);
    if (!self) {
        return;
    }
    Transform* parent = object->transform()->parent();
    if (parent != nullptr) {
        auto& siblings = parent->children_;
        // The object is unhooked by hand, so OnParentChanged does not run and the dying object is
        // not listed as a root.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object->transform()), siblings.end());
        object->transform()->LeaveCleanList();
        object->transform()->parent_ = nullptr;
    } else {
        RemoveRoot(object);
    }
    FreeTree(object);
}

// Parents hear OnDestroy before their children. Nothing is freed here, and clearing awoken_ first
// keeps a nested destroy from repeating the call.
void World::CallDestroyTree(GameObject* object) {
    object->destroyRequested_ = true;
    std::vector<Ref<Component>> components;
    for (auto& c : object->components_) {
        components.emplace_back(c.get());
    }
    for (auto& ref : components) {
        if (Component* c = ref.get()) {
            routines_.StopOwnedBy(c);
            if (c->awoken_ && !c->isTransform_) {
                c->awoken_ = false;
                CallSafely(c, &Component::OnDestroy, "OnDestroy");
            }
        }
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* child : object->transform()->children()) {
        children.emplace_back(child->gameObject());
    }
    for (auto& child : children) {
        if (child) {
            CallDestroyTree(child.get());
        }
    }
}

void World::FreeTree(GameObject* object) {
    // Children first; each leaves the object list by a swap with the last entry.
    while (!object->transform()->children_.empty()) {
        Transform* child = object->transform()->children_.back();
        object->transform()->children_.pop_back();
        child->LeaveCleanList();
        child->parent_ = nullptr;
        FreeTree(child->gameObject());
    }
    // The update lists hold plain pointers, so an entry left behind would dangle once the
    // component is freed.
    for (auto& c : object->components_) {
        routines_.StopOwnedBy(c.get());
        if (c->updateSlot_ >= 0) {
            updateList_[static_cast<size_t>(c->updateSlot_)] = nullptr;
            updateListHoles_ = true;
        }
        if (c->lateUpdateSlot_ >= 0) {
            lateUpdateList_[static_cast<size_t>(c->lateUpdateSlot_)] = nullptr;
            updateListHoles_ = true;
        }
    }
    RemoveRoot(object);
    size_t index = object->worldIndex_;
    // With five objects and index 1, the entry at 4 moves to 1 and has its worldIndex_ corrected,
    // then the last entry is popped. The pop frees the object and its components, so the pointer
    // must not be used after it.
    if (index != objects_.size() - 1) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
}

// At most 16 passes are made, and what is left stays queued for the next call. If 20 objects each
// destroy the next one in OnDestroy, the first 16 go now and the other 4 next time.
void World::RunDestroyQueue() {
    // Destroys may queue more destroys (OnDestroy of one removes another): loop until settled.
    for (int pass = 0; pass < 16 && !destroyQueue_.empty(); ++pass) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : destroyQueue_) {
            if (!entry.target) {
                continue;
            }
            (entry.due <= time_.time + kDueEpsilon ? due : later).push_back(std::move(entry));
        }
        // The queue is replaced before anything is destroyed, so requests made by OnDestroy land
        // in the new queue and not in the list being walked.
        destroyQueue_ = std::move(later);
        // What remains is due later, so further passes would change nothing.
        if (due.empty()) {
            break;
        }
        for (auto& entry : due) {
            // Reads empty when an earlier entry took this target with it, as when a parent and its
            // child are both queued.
            if (Object* target = entry.target.get()) {
                DestroyImmediate(target);
            }
        }
    }
}

// Destroys at once, without the queue. Persistent roots stay, and a copy is walked because each
// destroy shortens roots_.
void World::UnloadActiveScene() {
    for (GameObject* root : std::vector<GameObject*>(roots_)) {
        if (root->rootSlot_ == SceneSlot::Active) {
            DestroyObjectNow(root);
        }
    }
}

// --- finding ---------------------------------------------------------------

GameObject* World::Find(std::string_view nameOrPath) const {
    // A slash selects the path search. "UICanvas/bg/PopPanel" splits into the root "UICanvas" and
    // the rest "bg/PopPanel", while "/Player" has no rest and so matches roots only.
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') {
            path.remove_prefix(1);
        }
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* root : roots_) {
            if (!root->activeInHierarchy_ || root->name_ != rootName) {
                continue;
            }
            Transform* found = rest.empty() ? root->transform() : root->transform()->Find(rest);
            // If this root lacks the path or the object found is inactive, the search goes on to
            // the next root of the same name.
            if (found != nullptr && found->gameObject()->activeInHierarchy_) {
                return found->gameObject();
            }
        }
        return nullptr;
    }
    // A plain name gives the first active match in scene order, parents before children; returning
    // false from the visitor ends the walk.
    GameObject* found = nullptr;
    ForEachInHierarchy(false, [&](GameObject* go) {
        if (go->name_ == nameOrPath) {
            found = go;
            return false;
        }
        return true;
    });
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachInHierarchy(false, [&](GameObject* go) {
        if (go->tag_ == tag) {
            found = go;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachInHierarchy(false, [&](GameObject* go) {
        if (go->tag_ == tag) {
            out.push_back(go);
        }
        return true;
    });
    return out;
}

std::vector<GameObject*> World::rootObjects() const {
    return roots_;
}

// --- frame phases ----------------------------------------------------------

void World::RunStartPhase() {
    // Components enabled during a Start get theirs in the same phase.
    for (int pass = 0; pass < 8 && !startQueue_.empty(); ++pass) {
        // Taking the queue away lets a Start enable more components, which then queue for the next
        // pass. After 8 passes the remainder waits for the next start phase.
        std::vector<Ref<Component>> queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (c == nullptr) {
                continue;
            }
            // Cleared before the check, so a component that was disabled before its Start can be
            // queued again.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) {
                continue;  // queued again when next enabled
            }
            // Set before the call, so a Start that throws is not repeated and the component still
            // receives updates.
            c->started_ = true;
            CallSafely(c, &Component::Start, "Start");
        }
    }
}

void World::RunUpdatePhase(bool late) {
    auto& list = late ? lateUpdateList_ : updateList_;
    // Components added during the phase have not started, so the size is fixed first.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index on each turn, because an update may empty entries or add some and move the
        // vector's storage.
        Component* c = list[i];
        // Skips holes and components that were enabled but have not had their Start yet.
        if (c == nullptr || !c->started_) {
            continue;
        }
        CallSafely(c, late ? &Component::LateUpdate : &Component::Update, late ? "LateUpdate" : "Update");
    }
    // Both lists are closed up after the loop, when no index is in use. In [A, null, C] C moves
    // from slot 2 to 1 and the list shrinks to two, with the update order unchanged.
    if (updateListHoles_) {
        for (auto* l : {&updateList_, &lateUpdateList_}) {
            bool isLate = l == &lateUpdateList_;
            size_t out = 0;
            for (size_t i = 0; i < l->size(); ++i) {
                Component* c = (*l)[i];
                if (c != nullptr) {
                    (isLate ? c->lateUpdateSlot_ : c->updateSlot_) = static_cast<int>(out);
                    (*l)[out++] = c;
                }
            }
            l->resize(out);
        }
        updateListHoles_ = false;
    }
}

}  // namespace engine
