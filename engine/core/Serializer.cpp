/*
 * Turns JSON documents into trees of game objects, and such trees back into JSON. Build works in
 * phases whose order matters: create the objects and components, read the component fields, clear
 * the building marks, then refuse the whole result if a structural problem was counted. A node may
 * place a template, which a nested builder builds and the node's own keys then overlay. Writing
 * walks a tree and turns references into child-index paths, asset paths or indices into a list of
 * external objects, forms the reader resolves again.
 */
#include "engine/core/Serializer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Templates placed inside templates; the shipped ones nest three deep.
constexpr size_t kMaxPrefabNesting = 32;
// Objects inside objects in one document (the reader's nesting limit allows about half of its
// levels); building, copying and destroying a tree recurse this deep.
constexpr size_t kMaxObjectDepth = 64;

// A component whose fields are still to be read. The document pointer refers to an entry inside
// the JSON being built, so that JSON must stay alive and unchanged until ApplyFields has run.
struct FieldRecord {
    Component* component;
    const ComponentType* type;
    const Json* document;
    GameObject* object;
};

}  // namespace

// One build of one document: the root every path inside it starts from.
class BuildScope : public ReadContext {
public:
    BuildScope(DocumentBuilder& builder) : b_(builder) {}

    // Builds one node and, by recursion, its children, but only notes component fields for later.
    // A refused child returns null and its siblings are still built, so one pass logs as many
    // problems as it can; the count makes Build drop the tree afterwards.
    GameObject* Create(const Json& node, Transform* parent) {
        if (!node.is_object()) {
            Problem("{}: an object entry must be a JSON object, found {}", b_.where_, node.type_name());
            return nullptr;
        }
        if (depth_ >= kMaxObjectDepth) {
            Problem("{}: objects nested more than {} deep", b_.where_, kMaxObjectDepth);
            return nullptr;
        }
        // Restores the depth on every way out, including the early return for prefabs. The root
        // enters at depth 0 and an object 64 levels below it is refused. A placed template has its
        // own BuildScope and so counts from 0 again.
        struct Deeper {
            size_t& depth;
            explicit Deeper(size_t& d) : depth(d) { ++depth; }
            ~Deeper() { --depth; }
        } deeper(depth_);
        if (node.contains("prefab")) {
            return CreateFromPrefab(node, parent);
        }
        GameObject* go = b_.world_.NewObject("GameObject", parent, true);
        created_.push_back(go);
        // The first object created is the root of the document; children see root_ already set and
        // leave it alone. Paths in fields are resolved from it.
        if (root_ == nullptr) {
            root_ = go;
        }
        ApplyObjectKeys(go, node);
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) {
                Problem("{}: {}: \"components\" must be an array", b_.where_, go->path());
            } else {
                for (const Json& entry : *it) {
                    AddComponentFromEntry(go, entry);
                }
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                Problem("{}: {}: \"children\" must be an array", b_.where_, go->path());
            } else {
                for (const Json& child : *it) {
                    Create(child, go->transform());
                }
            }
        }
        return go;
    }

    // Runs after the whole tree exists because a field may name an object created later: a
    // component on the first child can refer to "@1", the second child. Entries are read in the
    // order they were recorded, so when two set the same field of one component, the later one
    // wins.
    void ApplyFields() {
        for (const FieldRecord& r : records_) {
            // Lets Fail name the object and component at fault while a reader works, since readers
            // only receive the context. It is reset after the loop because the record is
            // meaningless outside it.
            current_ = &r;
            for (auto it = r.document->begin(); it != r.document->end(); ++it) {
                const std::string& key = it.key();
                // These two keys describe the entry itself and are not looked up as fields, which
                // would log them as unknown.
                if (key == "type" || key == "enabled") {
                    continue;
                }
                const FieldInfo* field = r.type->FindField(key);
                if (field == nullptr) {
                    Fail(key, "no such field");
                    continue;
                }
                bool read = false;
                try {
                    read = field->read(*r.component, it.value(), *this);
                } catch (const std::exception& ex) {
                    // A reader that trusted the value's type: still only a bad value.
                    Fail(key, std::string("bad value (") + ex.what() + ")");
                    continue;
                }
                if (!read) {
                    Fail(key, "bad value " + Shortened(it.value()));
                }
            }
        }
        current_ = nullptr;
    }

    // Clears the mark on this document's own objects and on those of placed templates, which
    // CreateFromPrefab adds to the same list. Build calls it before a possible refusal, so the
    // tree is unmarked by the time it is destroyed.
    void Finish() {
        for (GameObject* go : created_) {
            go->building_ = false;
        }
    }

    GameObject* root() const { return root_; }

    // Accepts a path string, {"asset": path}, {"ext": n} or {"object": ...}, tried in that order;
    // the last wraps any of the other forms and is how component references carry their object.
    // Anything else, null included, gives a null pointer.
    GameObject* ResolveObject(const Json& value) override {
        if (value.is_string()) {
            return ResolvePath(value.get<std::string>());
        }
        if (value.is_object()) {
            if (auto it = value.find("asset"); it != value.end() && it->is_string()) {
                const std::string path = it->get<std::string>();
                // Unlike a reference that merely finds nothing, this one is counted as a problem,
                // so the document holding it is refused.
                if (const std::string chain = CycleThrough(path); !chain.empty()) {
                    // Loading it now would build it again inside itself, without end.
                    Problem("{}: a reference to template \"{}\" while it is being built ({})", b_.where_,
                            path, chain);
                    return nullptr;
                }
                IResourceProvider* res = b_.world_.resources();
                return res != nullptr ? res->LoadPrefab(path) : nullptr;
            }
            if (auto it = value.find("ext"); it != value.end() && it->is_number_unsigned()) {
                return dynamic_cast<GameObject*>(External(it->get<size_t>()));
            }
            if (auto it = value.find("object"); it != value.end()) {
                return ResolveObject(*it);
            }
        }
        return nullptr;
    }

    // Finds a component in up to three steps. An external index is final: if that object is not an
    // accepted component, the result is null. Otherwise the object is resolved and its "index"
    // tried, and if that is absent, out of range or not accepted, the first accepted component is
    // taken. So {"object": "@2/0", "index": 1} prefers the second component, while plain "@2/0"
    // takes the first that fits.
    Component* ResolveComponent(const Json& value, const std::function<bool(Component*)>& accept) override {
        if (value.is_object()) {
            if (auto it = value.find("ext"); it != value.end() && it->is_number_unsigned()) {
                auto* c = dynamic_cast<Component*>(External(it->get<size_t>()));
                return c != nullptr && accept(c) ? c : nullptr;
            }
        }
        GameObject* go = ResolveObject(value);
        if (go == nullptr) {
            return nullptr;
        }
        if (value.is_object()) {
            if (auto it = value.find("index"); it != value.end() && it->is_number_unsigned()) {
                size_t index = it->get<size_t>();
                if (index < go->components().size() && accept(go->components()[index].get())) {
                    return go->components()[index].get();
                }
            }
        }
        for (const auto& c : go->components()) {
            if (accept(c.get())) {
                return c.get();
            }
        }
        return nullptr;
    }

    // Only logs and leaves problems_ alone, so a bad field does not cause the document to be
    // refused.
    void Fail(const std::string& field, const std::string& problem) override {
        // A wrong value leaves the field at its default, as a missing one would; the document still reads.
        if (current_ != nullptr) {
            log::Error("{}: object \"{}\", component {}, field \"{}\": {}", b_.where_,
                       current_->object->path(), current_->type->name, field, problem);
        } else {
            log::Error("{}: field \"{}\": {}", b_.where_, field, problem);
        }
    }

    size_t problems() const { return problems_; }

private:
    // The index counts into the list a DocumentWriter collected for this document. A builder
    // without such a list, or an index past its end, gives null.
    Object* External(size_t index) {
        if (b_.externals_ == nullptr || index >= b_.externals_->size()) {
            return nullptr;
        }
        return (*b_.externals_)[index].get();
    }

    GameObject* ResolvePath(const std::string& path) {
        if (root_ == nullptr) {
            return nullptr;
        }
        if (path.empty() || path == ".") {
            return root_;
        }
        if (path[0] == '@') {
            // "@2/0": child indices from the root, as copies write them.
            Transform* t = root_->transform();
            // For "@2/0" the first round cuts out "2" and moves pos to 3, the second takes "0" and
            // ends the loop: child 2 of the root, then that child's child 0. A lone "@" skips the
            // loop and means the root.
            size_t pos = 1;
            while (pos < path.size()) {
                size_t slash = path.find('/', pos);
                std::string part =
                    path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
                pos = slash == std::string::npos ? path.size() : slash + 1;
                if (part.empty()) {
                    continue;
                }
                t = t->GetChild(std::atoi(part.c_str()));
                if (t == nullptr) {
                    return nullptr;
                }
            }
            return t->gameObject();
        }
        Transform* t = root_->transform()->Find(path);
        return t != nullptr ? t->gameObject() : nullptr;
    }

    // Applies only the keys that are present. This matters for a placed template, where a missing
    // key must keep what the template set. A value of the wrong kind counts as a problem and
    // refuses the document.
    void ApplyObjectKeys(GameObject* go, const Json& node) {
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string()) {
                go->SetName(it->get<std::string>());
            } else {
                Problem("{}: {}: \"name\" must be a string, found {}", b_.where_, go->path(),
                        it->type_name());
            }
        }
        if (auto it = node.find("tag"); it != node.end()) {
            if (it->is_string()) {
                go->SetTag(it->get<std::string>());
            } else {
                Problem("{}: {}: \"tag\" must be a string", b_.where_, go->path());
            }
        }
        if (auto it = node.find("layer"); it != node.end()) {
            // The range is tested at 64 bits before narrowing to int: 4294967296 is refused here,
            // whereas converted first it could turn into 0 and pass. A number written as 3.0 is
            // not an integer to the JSON library and is refused too.
            if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 32) {
                go->SetLayer(it->get<int>());
            } else {
                Problem("{}: {}: \"layer\" must be an integer from 0 to 31, found {}", b_.where_, go->path(),
                        Shortened(*it));
            }
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean()) {
                go->activeSelf_ = it->get<bool>();
            } else {
                Problem("{}: {}: \"active\" must be true or false", b_.where_, go->path());
            }
        }
    }

    void AddComponentFromEntry(GameObject* go, const Json& entry) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Problem("{}: {}: a component entry needs a \"type\" string", b_.where_, go->path());
            return;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = b_.world_.registry().Find(typeName);
        if (type == nullptr) {
            // Worlds may register only some types (tests, tools); the shipped game registers all.
            log::Error("{}: {}: unknown component type \"{}\"", b_.where_, go->path(), typeName);
            return;
        }
        Component* component = nullptr;
        // An object already has its transform when it is created, so an entry of a transform type
        // adds nothing. It sets up the existing one, which is swapped first if its exact type
        // differs from the one asked for.
        if (type->isTransform) {
            component = go->transform();
            if (std::type_index(typeid(*component)) != type->type) {
                component = ReplaceTransform(go, *type);
            }
        } else {
            auto owned = type->create();
            component = owned.get();
            b_.world_.AttachComponent(go, std::move(owned), type->wantsUpdate, type->wantsLateUpdate);
        }
        if (auto it = entry.find("enabled"); it != entry.end() && it->is_boolean()) {
            component->enabled_ = it->get<bool>();
        }
        records_.push_back({component, type, &entry, go});
    }

    // Puts a transform of another type in the place of the current one, keeping parent, children,
    // local placement and sibling position. Every link to the old transform handled here must be
    // moved before components_[0] is overwritten, because that slot owns the old one and frees it.
    Component* ReplaceTransform(GameObject* go, const ComponentType& type) {
        auto owned = type.create();
        auto* fresh = static_cast<Transform*>(owned.get());
        Transform* old = go->transform();
        // The children move under a transform not yet placed: they must not keep placements from the old.
        old->MarkDirty();
        old->LeaveCleanList();
        fresh->gameObject_ = go;
        fresh->isTransform_ = true;
        fresh->parent_ = old->parent_;
        fresh->children_ = old->children_;
        for (Transform* child : fresh->children_) {
            child->parent_ = fresh;
        }
        if (fresh->parent_ != nullptr) {
            // Swapping in place keeps the sibling index, which "@" paths depend on; removing and
            // appending would renumber the siblings.
            std::replace(fresh->parent_->children_.begin(), fresh->parent_->children_.end(), old, fresh);
        }
        fresh->localPosition_ = old->localPosition_;
        fresh->localRotation_ = old->localRotation_;
        fresh->localScale_ = old->localScale_;
        go->transform_ = fresh;
        fresh->transform_ = fresh;
        fresh->ownerWorld_ = &b_.world_;
        // Components attached earlier hold their own pointer to the transform. The new one is not
        // in this list yet, so its pointer is set separately above.
        for (auto& component : go->components_) {
            component->transform_ = fresh;
        }
        go->components_[0] = std::move(owned);  // frees the old transform
        return fresh;
    }

    // Does not clone the loaded template; it builds its source document again under the new
    // parent, then lays this node's keys, components and children over the result. Returns null
    // when the template is missing, refused or part of a cycle.
    GameObject* CreateFromPrefab(const Json& node, Transform* parent) {
        const Json& pathValue = node["prefab"];
        if (!pathValue.is_string()) {
            Problem("{}: \"prefab\" must be a resource path, found {}", b_.where_, pathValue.type_name());
            return nullptr;
        }
        const std::string path = pathValue.get<std::string>();
        // A template that places itself, directly or through others, would be built without end.
        std::vector<std::string>& placing = b_.world_.prefabsBeingBuilt_;
        if (const std::string chain = CycleThrough(path); !chain.empty()) {
            Problem("{}: prefab \"{}\" places itself ({})", b_.where_, path, chain);
            return nullptr;
        }
        if (placing.size() >= kMaxPrefabNesting) {
            Problem("{}: prefabs placed more than {} deep inside each other at \"{}\"", b_.where_,
                    kMaxPrefabNesting, path);
            return nullptr;
        }
        IResourceProvider* res = b_.world_.resources();
        // Loading builds the template, which enters itself on the list while it does.
        GameObject* asset = res != nullptr ? res->LoadPrefab(path) : nullptr;
        GameObject* go = nullptr;
        if (asset != nullptr && asset->sourceDocument_) {
            // Keeps the path on the shared list for exactly as long as the nested build runs, so
            // placements and references further in can detect the cycle. The list belongs to the
            // world because each nested build has its own scope.
            placing.push_back(path);
            DocumentBuilder nested(b_.world_, asset->resourcePath_);
            go = nested.Build(*asset->sourceDocument_, parent);
            placing.pop_back();
        }
        if (go == nullptr) {
            // A template that cannot be found is only logged, and the rest of the document still
            // builds. One that exists but failed to build counts as a problem, so the refusal
            // spreads outward through each document that places it.
            if (asset == nullptr && (res == nullptr || !res->HasPrefab(path))) {
                // Missing, as an asset may be in a world with fewer resources: that placement is left out.
                log::Error("{}: cannot place prefab \"{}\": not found", b_.where_, path);
            } else {
                Problem("{}: cannot place prefab \"{}\": it was refused", b_.where_, path);
            }
            return nullptr;
        }
        // The placed copy is built and settled; mark it again so the outer build activates it.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // The nested build's Finish has already cleared this mark; adding the object to
            // created_ makes this scope's Finish clear it again.
            g->building_ = true;
            created_.push_back(g);
            for (Transform* child : g->transform()->children()) {
                stack.push_back(child->gameObject());
            }
        }
        if (root_ == nullptr) {
            root_ = go;
        }
        ApplyObjectKeys(go, node);
        // Fields recorded here are read by this scope, after the nested build has applied the
        // template's own, so these values win. Paths in them start at this document's root, not at
        // the root of the placed copy.
        if (auto it = node.find("components"); it != node.end() && it->is_array()) {
            for (const Json& entry : *it) {
                // Overrides of the placed template: fields of its existing transform only.
                const ComponentType* type =
                    entry.is_object() && entry.contains("type") && entry["type"].is_string()
                        ? b_.world_.registry().Find(entry["type"].get<std::string>())
                        : nullptr;
                if (type != nullptr && type->isTransform) {
                    records_.push_back({go->transform(), type, &entry, go});
                } else {
                    // An entry of another type creates a further component; it does not look for
                    // one the template already has.
                    AddComponentFromEntry(go, entry);
                }
            }
        }
        if (auto it = node.find("children"); it != node.end() && it->is_array()) {
            for (const Json& child : *it) {
                Create(child, go->transform());
            }
        }
        return go;
    }

    // "A -> B -> A" when the template `path` is being built now (a cycle), empty otherwise.
    std::string CycleThrough(const std::string& path) const {
        const std::vector<std::string>& building = b_.world_.prefabsBeingBuilt_;
        if (std::find(building.begin(), building.end(), path) == building.end()) {
            return {};
        }
        std::string chain;
        // Lists everything being built from the outermost on, not just the loop: with A, B and C
        // in progress and B asked for again, the text is "A -> B -> C -> B".
        for (const std::string& p : building) {
            chain += p + " -> ";
        }
        return chain + path;
    }

    // Reports a structural fault. A single call is enough for Build to refuse the whole document,
    // so faults that should cost only one field or component go to Fail or straight to the log.
    template <typename... Args>
    void Problem(fmt::format_string<Args...> format, Args&&... args) {
        ++problems_;
        log::Error(format, std::forward<Args>(args)...);
    }

    // A value quoted in a message, cut short: a document may hold huge ones.
    static std::string Shortened(const Json& value) {
        // The replace handler matters because dump otherwise throws on invalid UTF-8, and this
        // text is needed to report bad input. Text of 200 bytes comes out as its first 80 plus
        // "...".
        std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return text.size() > 80 ? text.substr(0, 80) + "..." : text;
    }

    DocumentBuilder& b_;
    size_t problems_ = 0;
    size_t depth_ = 0;
    GameObject* root_ = nullptr;
    std::vector<GameObject*> created_;
    std::vector<FieldRecord> records_;
    const FieldRecord* current_ = nullptr;
};

// Returns a finished root that is not yet activated; the scene loader, for instance, collects the
// roots and activates them together. Null does not always mean refusal: a document whose root
// places a missing template gives null with no problem counted.
GameObject* DocumentBuilder::Build(const Json& document, Transform* parent) {
    BuildScope scope(*this);
    GameObject* root = scope.Create(document, parent);
    // Runs even when Create has already counted problems, so field errors are logged in the same
    // pass.
    scope.ApplyFields();
    scope.Finish();
    if (scope.problems() > 0) {
        // Half a template is worse than none: its users would meet missing parts only when they run.
        log::Error("{}: refused whole for {} problem(s) above; nothing of it is built", where_,
                   scope.problems());
        if (root != nullptr) {
            world_.DestroyImmediate(root);
        }
        return nullptr;
    }
    return root;
}

// --- writing -----------------------------------------------------------------

namespace {

// Writes one tree in the form BuildScope reads. References within the tree become paths relative
// to its root, so a copy points at its own parts and not at those of the original.
class WriteScope : public WriteContext {
public:
    WriteScope(const GameObject* root, std::vector<Ref<Object>>& externals)
        : root_(root), externals_(externals) {}

    // Leaves out values a new object has anyway, such as layer 0 or an enabled component. No
    // "prefab" key is written: an object that came from a template is written out in full, with
    // its present field values.
    Json WriteNode(const GameObject* go) {
        Json node = Json::object();
        node["name"] = go->name();
        if (go->tag() != "Untagged") {
            node["tag"] = go->tag();
        }
        if (go->layer() != 0) {
            node["layer"] = go->layer();
        }
        node["active"] = go->activeSelf();
        Json components = Json::array();
        const ComponentRegistry& registry = go->world().registry();
        for (const auto& owned : go->components()) {
            const Component* c = owned.get();
            // Looks up the exact runtime type, so a registered base class does not stand in for an
            // unregistered derived one.
            const ComponentType* type = registry.Find(std::type_index(typeid(*c)));
            if (type == nullptr) {
                log::Error("cannot copy component {} on {}: its type is not registered",
                           ShortTypeName(typeid(*c)), go->path());
                continue;
            }
            Json entry = Json::object();
            entry["type"] = type->name;
            if (!c->enabled()) {
                entry["enabled"] = false;
            }
            for (const FieldInfo& field : type->fields) {
                if (!field.write) {
                    continue;  // carried by other fields
                }
                entry[field.name] = field.write(*c, *this);
            }
            components.push_back(std::move(entry));
        }
        node["components"] = std::move(components);
        Json children = Json::array();
        for (const Transform* child : go->transform()->children()) {
            children.push_back(WriteNode(child->gameObject()));
        }
        if (!children.empty()) {
            node["children"] = std::move(children);
        }
        return node;
    }

    // Tries the forms from most to least portable. A path works in any copy of the tree, an asset
    // path needs only the resources, and an external index needs the list written alongside. Only
    // the top object of an asset can be named by its path; a child of one becomes external.
    Json WriteObject(const GameObject* target) override {
        if (std::string path; PathInside(target, path)) {
            return path;
        }
        if (target->isAsset() && target->transform()->parent() == nullptr &&
            !target->resourcePath().empty()) {
            return Json{{"asset", target->resourcePath()}};
        }
        return External(target);
    }

    // The index tells apart several components of one type on the same object. The third component
    // on the root's second child is written as {"object": "@1", "index": 2}.
    Json WriteComponent(const Component* target) override {
        const GameObject* go = target->gameObject();
        if (std::string path; PathInside(go, path)) {
            const auto& list = go->components();
            size_t index = 0;
            while (index < list.size() && list[index].get() != target) {
                ++index;
            }
            return Json{{"object", path}, {"index", index}};
        }
        return External(target);
    }

private:
    // Climbs from the target to the root, noting sibling indices on the way, then prints them in
    // reverse. Child 0 of child 2 is gathered as 0, 2 and becomes "@2/0"; the root itself becomes
    // "@". Running out of parents first means the target is outside the tree, and path is left
    // untouched.
    bool PathInside(const GameObject* target, std::string& path) {
        std::vector<int> indices;
        const Transform* t = target->transform();
        while (t != nullptr && t != root_->transform()) {
            indices.push_back(t->GetSiblingIndex());
            t = t->parent();
        }
        if (t == nullptr) {
            return false;
        }
        path = "@";
        for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
            path += std::to_string(*it);
            if (it + 1 != indices.rend()) {
                path += "/";
            }
        }
        return true;
    }

    // Reuses the slot of an object already listed, so repeated references share one index. Entries
    // are only appended during a write, which keeps the indices handed out earlier valid.
    Json External(const Object* target) {
        for (size_t i = 0; i < externals_.size(); ++i) {
            if (externals_[i].get() == target) {
                return Json{{"ext", i}};
            }
        }
        externals_.emplace_back(const_cast<Object*>(target));
        return Json{{"ext", externals_.size() - 1}};
    }

    const GameObject* root_;
    std::vector<Ref<Object>>& externals_;
};

}  // namespace

Json DocumentWriter::Write(const GameObject* root) {
    // Indices start at 0 for each document, so the list from an earlier write must go. The
    // returned JSON makes sense only together with the list this call fills, and the next Write
    // clears it.
    externals_.clear();
    WriteScope scope(root, externals_);
    return scope.WriteNode(root);
}

}  // namespace engine
