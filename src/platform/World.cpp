/*
 * Carries components from creation to removal and drives them from step. register_component puts a
 * new component in two waiting lists: flush_awake empties one as soon as no batch is open, and
 * merge_new_components later moves the other into the sorted lists that run_starts, run_physics
 * and run_updates walk. Destruction is deferred too: schedule_destroy only queues, and
 * remove_destroyed frees at the end of the frame or during a scene change. Routines are coroutine
 * handles owned by routines_ and looked up by id, because the list can change while one of them
 * runs.
 */
#include "platform/World.h"

#include <algorithm>
#include <cassert>

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/MainThreadQueue.h"
#include "platform/Outside.h"
#include "platform/Physics.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/RecordingHaptics.h"
#include "platform/headless/RecordingOutside.h"

namespace pd {

World::World()
    : physics_(std::make_unique<Physics>()),
      input_(std::make_unique<Input>()),
      ui_(std::make_unique<Ui>()),
      audio_(std::make_unique<HeadlessAudio>()),
      store_(make_memory_store()),
      localisation_(std::make_unique<Localisation>()),
      outside_(std::make_unique<RecordingOutside>()),
      haptics_(std::make_unique<RecordingHaptics>()),
      main_queue_(std::make_unique<MainThreadQueue>()) {
    claim_main_thread();
}

World::~World() {
    // Components may reach services in on_destroy, so objects go first, children before parents.
    for (auto& slot : routines_)
        if (slot.handle) slot.handle.destroy();
    routines_.clear();
    // A snapshot of plain pointers, because an on_destroy that creates an object would grow
    // objects_ under the loop. Every hook runs before the first object is freed.
    std::vector<Object*> all;
    for (auto& o : objects_) all.push_back(o.get());
    for (Object* o : all)
        for (auto& c : o->components_) c->on_destroy();
    // These lists hold bare pointers to components owned by the objects, so they are emptied
    // before the objects go.
    unstarted_.clear();
    updates_.clear();
    steps_.clear();
    new_components_.clear();
    objects_.clear();
}

// ---- objects ---------------------------------------------------------------------------

Object& World::create(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    // The object lives on the heap, so this reference stays valid when objects_ grows and moves
    // its pointers.
    Object& ref = *obj;
    objects_.push_back(std::move(obj));
    roots_.push_back(&ref);
    if (parent) ref.set_parent(parent, false);
    return ref;
}

// The batch holds back awake() until the prefab is built and renamed, so components wake with
// their siblings in place and see the "(Clone)" name, while build itself still sees the plain one.
Object& World::spawn(const Prefab& prefab, Object* parent) {
    begin_batch();
    Object& root = create(prefab.name, parent);
    if (prefab.build) prefab.build(root);
    root.set_name(prefab.name + "(Clone)");
    end_batch();
    return root;
}

Object& World::spawn_at(const Prefab& prefab, Vec3 world_position, Object* parent) {
    // Batches nest: spawn closes its own at depth 1, which wakes nothing, so awake() runs only
    // after the position is set.
    begin_batch();
    Object& root = spawn(prefab, parent);
    root.set_position(world_position);
    end_batch();
    return root;
}

void World::begin_batch() { ++batch_depth_; }

void World::end_batch() {
    // Each end_batch needs its own begin_batch; only the outermost one wakes components.
    assert(batch_depth_ > 0);
    if (--batch_depth_ == 0) flush_awake();
}

void World::flush_awake() {
    // Awake in execution order, then creation order; an awake may create more (they wake too).
    while (!awake_pending_.empty()) {
        // Taken into a local list because awake() may register more components. With no batch open
        // those wake at once in a nested call: if A and B are waiting and A adds C, the order is
        // A, C, B, whatever their order_ values.
        std::vector<Component*> batch;
        batch.swap(awake_pending_);
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Component* a, const Component* b) { return a->order_ < b->order_; });
        for (Component* c : batch) {
            if (c->awoken_) continue;
            c->awoken_ = true;
            // Needed besides components_dirty_: step also merges after the updates, which clears
            // that flag, and run_starts would then skip the new components next frame.
            starts_due_ = true;
            if (!c->object().destroying()) c->awake();
        }
    }
}

Object* World::find(std::string_view path) const {
    // "Canvas/Panel/Button" splits into the root name "Canvas" and the rest "Panel/Button".
    // Without a slash the whole path is the root name. Several roots may share a name, so a failed
    // search under one goes on to the next.
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name() != head || r->destroying()) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->find_path(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// Outside a batch awake() runs before this returns, so data the component needs on waking must be
// set inside a batch. seq_ only grows and breaks ties between equal order_ values.
void World::register_component(Component& c) {
    c.seq_ = next_seq_++;
    new_components_.push_back(&c);
    components_dirty_ = true;
    awake_pending_.push_back(&c);
    if (batch_depth_ == 0) flush_awake();
}

void World::schedule_destroy(Object& o) { destroy_queue_.push_back(&o); }

void World::on_root_changed(Object& o, bool is_root) {
    if (is_root)
        roots_.push_back(&o);
    else
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}

bool World::alive(const Component& c) const { return !c.object().destroying(); }

void World::merge_new_components() {
    if (!components_dirty_) return;
    components_dirty_ = false;
    auto insert = [](std::vector<Component*>& list, Component* c) {
        // Keeps the list sorted by order_, then seq_: a component (0, 3) put into (0, 1), (5, 2)
        // lands between them. Inserting shifts later entries, so merging happens only between
        // walks of these lists.
        auto pos = std::upper_bound(list.begin(), list.end(), c, [](const Component* a, const Component* b) {
            return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
        });
        list.insert(pos, c);
    };
    for (Component* c : new_components_) {
        insert(unstarted_, c);
        if (c->updates_) insert(updates_, c);
        if (c->steps_) insert(steps_, c);
    }
    new_components_.clear();
}

void World::remove_destroyed() {
    if (destroy_queue_.empty()) return;
    // on_destroy for everything going, then unlink and free
    std::vector<Object*> going;
    going.swap(destroy_queue_);
    // All hooks run before anything is unlinked, so on_destroy can still reach parents and
    // children that are going too.
    for (Object* o : going)
        for (auto& c : o->components_) c->on_destroy();
    for (Object* o : going) {
        // Only a surviving parent needs its child list mended; a parent that is going is freed
        // along with the link.
        if (o->parent_ && !o->parent_->destroying_) o->parent_->detach_child(o);
        if (!o->parent_) roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
    }
    // The test reads the component's object, so the lists must be purged before objects_ frees
    // anything below.
    auto dead = [](const Component* c) { return c->object().destroying(); };
    for (auto* list : {&unstarted_, &updates_, &steps_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    new_components_.erase(std::remove_if(new_components_.begin(), new_components_.end(), dead), new_components_.end());
    awake_pending_.erase(std::remove_if(awake_pending_.begin(), awake_pending_.end(), dead), awake_pending_.end());
    // routines die with their owner
    for (auto& slot : routines_) {
        Object* owner = detail::resolve(slot.owner);
        if (!owner || owner->destroying()) {
            if (slot.handle) slot.handle.destroy();
            slot.handle = nullptr;
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.handle; }),
                    routines_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<Object>& o) { return o->destroying_; }),
                   objects_.end());
}

// ---- scenes ----------------------------------------------------------------------------

void World::register_scene(const std::string& name, std::function<void(World&)> builder) {
    // Registering a name again replaces its builder.
    scenes_[name] = std::move(builder);
}

void World::load_scene(const std::string& name) {
    if (!has_scene(name)) {
        log::error("scene: no scene named \"" + name + "\"");
        return;
    }
    // Only the name is kept, so the last valid request in a frame wins; an unknown name leaves an
    // earlier request standing.
    pending_scene_ = name;
}

void World::load_scene_now(const std::string& requested) {
    const std::string name = requested;  // may be pending_scene_ itself, cleared below
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log::error("scene: no scene named \"" + name + "\"");
        return;
    }
    // Cleared before the builder runs, so a load requested by the new scene's awake() survives and
    // is carried out next frame.
    pending_scene_.clear();
    // everything not kept goes, at once
    for (Object* r : std::vector<Object*>(roots_))
        if (!r->kept_) r->destroy();
    // Done now rather than at the end of the frame, so the old scene's on_destroy hooks finish
    // before the new scene's objects wake.
    remove_destroyed();
    scene_name_ = name;
    // With the batch open no component wakes until the whole scene is built, so awake() can find
    // any object in it. Listeners are called after awake() but before start(), which waits for
    // run_starts.
    begin_batch();
    it->second(*this);
    end_batch();
    for (auto& cb : scene_listeners_) cb(name);
}

// ---- routines --------------------------------------------------------------------------

RoutineHandle World::start_routine(Component& owner, Routine routine) {
    // The World owns the coroutine frame from here on and must destroy it on every path, including
    // the early return for an owner that is going.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner.object().destroying()) {
        h.destroy();
        return {};
    }
    h.promise().scheduler = this;
    const uint64_t id = next_routine_id_++;
    routines_.push_back({id, owner.object().id(), h});
    // runs at once up to its first wait
    RoutineSlot first{id, owner.object().id(), h};
    resume(first);
    return {id};
}

void World::stop_routine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : routines_) {
        if (s.id == handle.id && s.handle) {
            if (s.id == running_routine_) {
                // stopped from inside itself: its frame is freed once it has suspended
                stop_running_ = true;
                return;
            }
            s.handle.destroy();
            // The slot is emptied, not erased, so loops over routines_ further up the call stack
            // keep their indices; run_routines sweeps it out later.
            s.handle = nullptr;
        }
    }
}

bool World::routine_running(RoutineHandle handle) const {
    for (const auto& s : routines_)
        if (s.id == handle.id && s.handle) return true;
    return false;
}

void World::resume(RoutineSlot& slot) {
    Routine::Handle h = slot.handle;
    // Calls nest when a routine starts another: if 3 starts 4, running_routine_ goes 3, 4, 3.
    // Saving both fields keeps a stop meant for the inner routine from reaching the outer one.
    const uint64_t outer = running_routine_;
    const bool outer_stop = stop_running_;
    running_routine_ = slot.id;
    stop_running_ = false;
    h.resume();
    const bool stop = stop_running_;
    running_routine_ = outer;
    stop_running_ = outer_stop;
    // the routine may have been stopped while it ran or finished
    for (auto& s : routines_)
        if (s.id == slot.id) {
            if (s.handle && (stop || s.handle.done())) {
                s.handle.destroy();
                s.handle = nullptr;
            }
            break;
        }
}

// First collects the ids that are due, then resumes them, looking each up again because an earlier
// one may have stopped it or destroyed its owner. A routine started in update() that waits for a
// frame is already resumed here in that same frame.
void World::run_routines() {
    constexpr double kEpsilon = 1e-5;   // sums of float frame times land a hair short of whole seconds
    const size_t n = routines_.size();  // routines started while resuming wait for the next frame
    std::vector<uint64_t> due;
    for (size_t i = 0; i < n; ++i) {
        auto& s = routines_[i];
        if (!s.handle) continue;
        Object* owner = detail::resolve(s.owner);
        if (!owner || owner->destroying()) continue;
        const auto& p = s.handle.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::Frame: ready = true; break;
            case WaitKind::Scaled: ready = time_.scaled_time + kEpsilon >= p.wake_at; break;
            // With wake_at 1.0 and a clock at 0.999995, adding kEpsilon gives 1.000005, so the
            // routine resumes now and not a frame late.
            case WaitKind::Unscaled: ready = time_.unscaled_time + kEpsilon >= p.wake_at; break;
        }
        if (ready) due.push_back(s.id);
    }
    for (uint64_t id : due) {
        for (size_t i = 0; i < routines_.size(); ++i) {
            if (routines_[i].id != id) continue;
            if (!routines_[i].handle) break;
            Object* owner = detail::resolve(routines_[i].owner);
            if (!owner || owner->destroying()) break;
            RoutineSlot copy = routines_[i];
            resume(copy);
            break;
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.handle; }),
                    routines_.end());
}

// ---- the frame -------------------------------------------------------------------------

void World::run_starts() {
    if (components_dirty_) starts_due_ = true;
    merge_new_components();
    // components of hidden objects wait in the list; it is walked again only when something changes
    if (!starts_due_) return;
    starts_due_ = false;
    // a start may add components; they start too, before any frame hook
    for (int guard = 0; guard < 16; ++guard) {
        bool any = false;
        for (size_t i = 0; i < unstarted_.size(); ++i) {
            Component* c = unstarted_[i];
            if (c->started_ || !c->awoken_ || !alive(*c) || !c->object().active_in_hierarchy()) continue;
            c->started_ = true;
            any = true;
            c->start();
        }
        // components waiting for their object to become active stay listed
        unstarted_.erase(
            std::remove_if(unstarted_.begin(), unstarted_.end(), [](const Component* c) { return c->started_; }),
            unstarted_.end());
        if (!components_dirty_ && !any) break;
        merge_new_components();
        if (!any) break;
    }
}

// With steps of 0.02, a scaled frame of 0.05 runs two steps, leaves 0.01 and gives a step_alpha of
// 0.5. time_scale is tested before each step, so a hook that sets it to 0 stops the remaining
// ones.
void World::run_physics(float scaled_dt) {
    accumulator_ += scaled_dt;
    int steps = 0;
    while (accumulator_ + 1e-6f >= time_.fixed_delta && time_.time_scale > 0) {
        if (steps++ >= time_.max_steps_per_frame) {
            accumulator_ = 0;  // drop what a stall piled up rather than spiral
            break;
        }
        accumulator_ -= time_.fixed_delta;
        time_.in_fixed_step = true;
        time_.delta = time_.fixed_delta;
        const size_t n = steps_.size();
        for (size_t i = 0; i < n && i < steps_.size(); ++i) {
            Component* c = steps_[i];
            if (c->started_ && c->enabled_ && alive(*c) && c->object().active_in_hierarchy()) c->fixed_update();
        }
        physics_->step(time_.fixed_delta);
        // Contacts go out once the physics step is over but while in_fixed_step and the fixed
        // delta still hold, so handlers see the same time as fixed_update.
        physics_->deliver_contacts();
        time_.in_fixed_step = false;
    }
    // The small tolerance in the loop test can take the remainder just below zero.
    if (accumulator_ < 0) accumulator_ = 0;
    time_.step_alpha = time_.fixed_delta > 0 ? std::min(1.0f, accumulator_ / time_.fixed_delta) : 0;
}

void World::run_updates() {
    const size_t n = updates_.size();
    for (size_t i = 0; i < n && i < updates_.size(); ++i) {
        Component* c = updates_[i];
        if (c->started_ && c->enabled_ && alive(*c) && c->object().active_in_hierarchy()) c->update();
    }
}

void World::step(float real_seconds) {
    if (!pending_scene_.empty()) load_scene_now(pending_scene_);
    ++time_.frame;
    // A stall of 0.5 s counts as 0.1 with the default max_delta, so unscaled_time falls behind
    // real time too. max_delta must not be negative, as std::clamp needs ordered bounds.
    const float unscaled = std::clamp(real_seconds, 0.0f, time_.max_delta);
    const float scaled = unscaled * std::max(0.0f, time_.time_scale);
    time_.unscaled_delta = unscaled;
    time_.unscaled_time += unscaled;

    // Runs before the starts, so a component added by a queued call is started in this same frame.
    main_queue_->run_pending();
    run_starts();
    input_->frame(*this);
    run_physics(scaled);
    // Set only now because the physics steps leave fixed_delta in time_.delta.
    time_.delta = scaled;
    time_.scaled_time += scaled;
    // Unscaled, so sounds run on to their end while time_scale is 0.
    audio_->advance(unscaled);
    run_updates();
    // Components added during the updates join the lists here, too late for this frame's hooks;
    // they start and update from the next one.
    merge_new_components();
    run_routines();
    remove_destroyed();
    store_->frame_end();  // a store without a writer thread writes here, after the frame's changes
}

int World::on_app_event(std::function<void(AppEvent)> cb) {
    const int id = next_app_listener_++;
    app_listeners_.emplace_back(id, std::move(cb));
    return id;
}

void World::remove_app_listener(int id) {
    app_listeners_.erase(
        std::remove_if(app_listeners_.begin(), app_listeners_.end(), [id](const auto& l) { return l.first == id; }),
        app_listeners_.end());
}

void World::raise_app_event(AppEvent e) {
    // a listener may take itself or another off while the event goes round: each is looked up
    std::vector<int> ids;
    ids.reserve(app_listeners_.size());
    // A listener added during the event is not in this list and first hears the next event.
    for (const auto& l : app_listeners_) ids.push_back(l.first);
    for (int id : ids) {
        const auto it =
            std::find_if(app_listeners_.begin(), app_listeners_.end(), [id](const auto& l) { return l.first == id; });
        if (it == app_listeners_.end()) continue;
        const auto callback = it->second;  // a copy: the list may change during the call
        callback(e);
    }
}

// ---- services --------------------------------------------------------------------------

void World::set_audio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }
void World::set_store(std::unique_ptr<Store> s) { store_ = std::move(s); }
// step calls the store at the end of each frame, so set_store must come before the next step.
std::unique_ptr<Store> World::release_store() { return std::move(store_); }
void World::set_localisation(std::unique_ptr<Localisation> l) { localisation_ = std::move(l); }
void World::set_outside(std::unique_ptr<Outside> o) { outside_ = std::move(o); }
void World::set_haptics(std::unique_ptr<Haptics> h) { haptics_ = std::move(h); }

Camera* World::main_camera() const { return main_camera_.get(); }
void World::set_main_camera(Camera* camera) { main_camera_ = camera; }

void World::set_screen_size(int w, int h) {
    // At least 1 each way, so a minimised window cannot give a zero divisor. No Resized event is
    // raised here.
    screen_w_ = std::max(1, w);
    screen_h_ = std::max(1, h);
}

}  // namespace pd
