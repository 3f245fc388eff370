/*
 * Maps an index and generation to an object pointer through one process-wide table, and builds the
 * object tree on top of it. An object registers in its constructor and unregisters in its
 * destructor, after which its id no longer resolves. Position and scale are stored relative to the
 * parent, and world values are worked out by walking up the tree on request. Changes of place or
 * activity stamp the object with a shared clock, so a reader can skip objects that stayed put.
 */
#include "platform/Object.h"

#include <algorithm>

#include "platform/MainThread.h"
#include "platform/World.h"

namespace pd {

namespace detail {
namespace {
// The generation starts at 1, so a new slot does not match the 0 of a default ObjectId.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// One table for the whole process, so a handle stays safe to test even after its World is gone.
// Main thread only, like the objects it points to (checked in debug builds).
std::vector<Slot>& slots() {
    static std::vector<Slot> s(1);  // index 0 is never used: an empty id never resolves
    return s;
}
std::vector<uint32_t>& free_slots() {
    static std::vector<uint32_t> f;
    return f;
}
}  // namespace

Object* resolve(ObjectId id) {
    expect_main_thread("the object handle table");
    auto& s = slots();
    if (id.index == 0 || id.index >= s.size()) return nullptr;
    const Slot& slot = s[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

ObjectId register_object(Object* object) {
    expect_main_thread("the object handle table");
    auto& s = slots();
    auto& f = free_slots();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = object;
    return {index, s[index].generation};
}

void unregister_object(ObjectId id) {
    expect_main_thread("the object handle table");
    auto& s = slots();
    // An empty or already released id changes nothing; otherwise the slot would enter the free
    // list twice and be given to two objects.
    if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].object = nullptr;
    // Outdates the ids already handed out: once {5, 1} is released, the next user of slot 5 gets
    // {5, 2} and the old id resolves to null.
    ++s[id.index].generation;
    free_slots().push_back(id.index);
}
}  // namespace detail

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    id_ = detail::register_object(this);
}

Object::~Object() { detail::unregister_object(id_); }

bool Object::active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::set_active(bool active) {
    if (active && !active_) world_->on_activated();
    // Stamped for switching either way, so that physics updates the body's enabled state at its
    // next step.
    if (active != active_) touch_transform();
    active_ = active;
}

void Object::set_parent(Object* parent, bool keep_world) {
    if (parent == parent_) return;
    // Meeting this object on the way up would mean a loop, and the walks along parent_ would never
    // end. With asserts off, the call returns and changes nothing.
    for (Object* p = parent; p; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
        if (p == this) return;
    }
    // Read before the links change, because both values depend on the old parent.
    const Vec3 world_pos = position();
    const Vec3 world_scale = lossy_scale();
    const bool was_root = parent_ == nullptr;
    touch_transform();
    if (parent_) parent_->detach_child(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (was_root != (parent_ == nullptr)) world_->on_root_changed(*this, parent_ == nullptr);
    if (keep_world) {
        const Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3{1, 1, 1};
        // Divides the parent's scale out: world scale 2 under a parent of scale 4 gives 0.5. An
        // axis where the parent's scale is 0 is not divided.
        local_scale_ = {ps.x ? world_scale.x / ps.x : world_scale.x, ps.y ? world_scale.y / ps.y : world_scale.y,
                        ps.z ? world_scale.z / ps.z : world_scale.z};
        set_position(world_pos);
    }
}

void Object::detach_child(Object* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Object* Object::find_child(std::string_view name) const {
    for (Object* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Follows the first child that matches each name, without backtracking. An empty path gives this
// object, a missing name nullptr.
Object* Object::find_path(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        cur = cur->find_child(head);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Vec3 Object::position() const {
    if (!parent_) return local_position_;
    return parent_->position() + local_position_.scaled(parent_->lossy_scale());
}

// The inverse of position(): under a parent at x 10 with scale 2, world x 16 is stored as local x
// 3.
void Object::set_position(Vec3 world_position) {
    touch_transform();
    if (!parent_) {
        local_position_ = world_position;
        return;
    }
    const Vec3 pp = parent_->position();
    const Vec3 ps = parent_->lossy_scale();
    const Vec3 d = world_position - pp;
    local_position_ = {ps.x ? d.x / ps.x : d.x, ps.y ? d.y / ps.y : d.y, ps.z ? d.z / ps.z : d.z};
}

Vec3 Object::lossy_scale() const {
    Vec3 s = local_scale_;
    for (const Object* p = parent_; p; p = p->parent_) s = s.scaled(p->local_scale_);
    return s;
}

void Object::destroy() {
    // Makes a repeated call harmless, so children that were already destroyed are not scheduled
    // twice.
    if (destroying_) return;
    destroying_ = true;
    touch_transform();
    for (Object* c : children_) c->destroy();
    world_->schedule_destroy(*this);
}

void Object::attach(std::unique_ptr<Component> c, int order, bool updates, bool steps) {
    c->object_ = this;
    c->order_ = order;
    c->updates_ = updates;
    c->steps_ = steps;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->register_component(ref);
}

}  // namespace pd
