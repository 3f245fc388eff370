#pragma once
// Objects of a scene, their components, and weak handles to both.
//
// An Object has a name, a tag, a layer, an active flag, an ordered list of children and a
// transform (local position and scale relative to its parent). Behaviour lives in Components
// attached to objects. Objects are owned by the World; game code holds them through Ref<T>,
// which reads empty once the object has been destroyed (destruction takes effect at the end
// of the frame).
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace pd {

class World;
class Object;
class Component;
struct Contact;

/// Index + generation of an object slot; a stale id resolves to nothing.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

namespace detail {
/// The object behind an id, or nullptr once it has been destroyed.
Object* resolve(ObjectId id);
ObjectId register_object(Object* object);
void unregister_object(ObjectId id);
}  // namespace detail

/// Weak handle to an Object or to a Component (components live exactly as long as their object).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { assign(p); }
    Ref(T& p) { assign(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        assign(o.get());
    }

    /// The target, or nullptr once its object was destroyed.
    T* get() const { return ptr_ && detail::resolve(id_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref used after its object was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return id_; }

private:
    void assign(T* p);
    ObjectId id_{};
    T* ptr_ = nullptr;
};

/// Per-class hook order: lower runs first. Classes declare `static constexpr int execution_order`.
template <class T, class = void>
struct ExecutionOrderOf {
    static constexpr int value = 0;
};
template <class T>
struct ExecutionOrderOf<T, std::void_t<decltype(T::execution_order)>> {
    static constexpr int value = T::execution_order;
};

/// Base of every behaviour. Hooks are called by the World in execution order, then creation order.
namespace detail {
/// One address per component class: a final class is found by comparing it, without a cast.
template <class T>
inline constexpr char kComponentKey = 0;
/// Bumped by every change to an object's place or activity (see Object::unchanged_since).
inline uint64_t transform_clock = 0;
}  // namespace detail

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void set_enabled(bool e) { enabled_ = e; }
    int execution_order() const { return order_; }

    /// Starts a timed routine owned by this component (see Routine.h).
    RoutineHandle start_routine(Routine routine);
    /// Stops a routine started earlier; an empty or finished handle is ignored.
    void stop_routine(RoutineHandle handle);

    /// On creation (after the scene data has been set on it).
    virtual void awake() {}
    /// Once, before its first frame hook.
    virtual void start() {}
    /// Every frame.
    virtual void update() {}
    /// Every fixed physics step (0.02 s), before the physics engine steps.
    virtual void fixed_update() {}
    virtual void on_trigger_enter(const Contact&) {}
    virtual void on_collision_enter(const Contact&) {}
    /// Just before the object is removed.
    virtual void on_destroy() {}

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    bool updates_ = true;
    bool steps_ = true;
    int order_ = 0;
    uint64_t seq_ = 0;
    const void* key_ = nullptr;  // its class's kComponentKey
};

class Object final {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *world_; }
    ObjectId id() const { return id_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    /// Physics layer index (see Physics::layer).
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    /// Re-parents, keeping the world position (and scale) unless `keep_world` is false.
    void set_parent(Object* parent, bool keep_world = true);
    /// A direct child by exact name, or nullptr.
    Object* find_child(std::string_view name) const;
    /// A descendant by a path of names separated by '/', e.g. "panel/ok".
    Object* find_path(std::string_view path) const;
    /// Path from the root, names joined by '/'.
    std::string path() const;

    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) {
        local_position_ = p;
        touch_transform();
    }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) {
        local_scale_ = s;
        touch_transform();
    }
    /// World position: the parent's world position plus the local position scaled by the parent's world scale.
    Vec3 position() const;
    void set_position(Vec3 world_position);
    /// World scale: product of the local scales up the hierarchy.
    Vec3 lossy_scale() const;
    /// The transform clock now: a later unchanged_since(now) is false once this object or one
    /// above it has moved, been scaled, re-parented, switched on or off, or destroyed.
    static uint64_t transform_clock() { return detail::transform_clock; }
    bool unchanged_since(uint64_t clock) const {
        for (const Object* o = this; o; o = o->parent_)
            if (o->changed_at_ > clock) return false;
        return true;
    }

    /// Schedules removal at the end of the frame (with all descendants). No hooks run on it any more.
    void destroy();
    bool destroying() const { return destroying_; }
    /// Survives scene loads (only for objects without a parent).
    void keep_across_loads() { kept_ = true; }
    bool kept() const { return kept_; }

    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->key_ = &detail::kComponentKey<T>;
        T& ref = *c;
        // only classes that declare a frame or step hook are visited by those loops
        constexpr bool updates = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        constexpr bool steps = !std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>;
        attach(std::move(c), ExecutionOrderOf<T>::value, updates, steps);
        return ref;
    }
    template <class T>
    T* get_component() const {
        if constexpr (std::is_final_v<T>) {
            // a final class has no subclass to find: its key says it
            for (const auto& c : components_)
                if (c->key_ == &detail::kComponentKey<T>) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    /// Whether the component is a T (a cast only for a class that is not final).
    template <class T>
    static T* as(Component* c) {
        if constexpr (std::is_final_v<T>)
            return c->key_ == &detail::kComponentKey<T> ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    /// This object's first T, or a descendant's (depth first, in child order); active ones only unless asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (auto* t = get_component<T>()) return t;
        for (Object* child : children_) {
            if (!include_inactive && !child->active_self()) continue;
            if (auto* t = child->get_component_in_children<T>(include_inactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        for (const auto& c : components_)
            if (auto* t = as<T>(c.get())) out.push_back(t);
        for (Object* child : children_)
            if (include_inactive || child->active_self()) child->get_components_in_children<T>(out, include_inactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    void attach(std::unique_ptr<Component> c, int order, bool updates, bool steps);
    void detach_child(Object* child);
    void touch_transform() { changed_at_ = ++detail::transform_clock; }

    World* world_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroying_ = false;
    bool kept_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 local_position_{};
    Vec3 local_scale_{1, 1, 1};
    uint64_t changed_at_ = ++detail::transform_clock;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
void Ref<T>::assign(T* p) {
    ptr_ = p;
    if (!p) {
        id_ = {};
        return;
    }
    if constexpr (std::is_base_of_v<Object, T>)
        id_ = p->id();
    else
        id_ = p->object().id();
}

/// The static `Instance` of a single-instance controller: a weak handle, so it never dangles.
/// `claim` returns false (and destroys the newcomer's object) when a live instance already exists.
template <class T>
struct Instance {
    static bool alive(const Ref<T>& current) { return current && !current->object().destroying(); }
    static bool claim(Ref<T>& current, T& newcomer) {
        if (alive(current) && current.get() != &newcomer) {
            newcomer.object().destroy();
            return false;
        }
        current = &newcomer;
        return true;
    }
};

}  // namespace pd
