#pragma once
// The World runs one game: its objects and scenes, the frame loop, time, routines, and the
// services (physics, input, audio, store, localisation, the outside world) the game reaches.
//
// One frame (World::step):
//   1. carry out a scene load requested during the last frame
//   2. start() of components that have not had it
//   3. input events -> UI controls and key state
//   4. physics steps for the scaled time accumulated: fixed_update hooks, the Box2D step,
//      then the contacts queued during the step
//   5. update() hooks
//   6. routines whose wait is over resume
//   7. objects destroyed this frame are removed
// Drawing happens outside, after step(), by a backend that reads the World.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainThread.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Routine.h"

namespace pd {

class Physics;
class Input;
class Ui;
class AudioBackend;
class Store;
class Localisation;
class Outside;
class Haptics;
class MainThreadQueue;
class Camera;

struct Time {
    /// Scaled seconds of this frame (or of the physics step inside fixed_update).
    float delta = 0;
    /// Real seconds of this frame, unaffected by the time scale.
    float unscaled_delta = 0;
    /// Seconds of one physics step.
    float fixed_delta = 0.02f;
    /// 0 stops physics steps and scaled waits; frame hooks still run.
    float time_scale = 1;
    /// Frames per second the loop aims for (the backend honours it).
    int target_frame_rate = 60;
    /// Longest real frame counted, so that a stall cannot trigger dozens of physics steps.
    float max_delta = 1.0f / 10.0f;
    /// Most physics steps in one frame.
    int max_steps_per_frame = 5;
    double scaled_time = 0;
    double unscaled_time = 0;
    /// Fraction of a physics step accumulated but not yet stepped, for drawing interpolation.
    float step_alpha = 0;
    uint64_t frame = 0;
    int quality_level = 2;
    bool in_fixed_step = false;
};

/// A template the game spawns copies of: builds the copy's components and children under `root`.
struct Prefab {
    std::string name;
    std::function<void(Object& root)> build;
};

enum class AppEvent { FocusLost, FocusGained, WillEnterBackground, DidEnterForeground, Resized };

class World final : public RoutineScheduler {
public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects -----------------------------------------------------------------------
    Object& create(std::string name, Object* parent = nullptr);
    /// A copy of `prefab` as a child of `parent`, named after the prefab + "(Clone)", keeping the
    /// placement the prefab gives it relative to the parent.
    Object& spawn(const Prefab& prefab, Object* parent = nullptr);
    /// As spawn, then placed at a world position.
    Object& spawn_at(const Prefab& prefab, Vec3 world_position, Object* parent = nullptr);
    /// While a batch is open, awake() of new components waits until the batch closes, so the
    /// scene data set on them right after creation is there when they wake.
    void begin_batch();
    void end_batch();
    const std::vector<Object*>& roots() const { return roots_; }
    /// A root object by name, or a descendant by path "root/child/...".
    Object* find(std::string_view path) const;
    /// Number of live objects (destroyed ones excluded once removed).
    size_t object_count() const { return objects_.size(); }

    // ---- scenes ------------------------------------------------------------------------
    void register_scene(const std::string& name, std::function<void(World&)> builder);
    bool has_scene(const std::string& name) const { return scenes_.count(name) != 0; }
    /// Requests a load; it takes effect at the start of the next frame.
    void load_scene(const std::string& name);
    /// Loads at once (for start-up and tests; never from inside a hook).
    void load_scene_now(const std::string& name);
    const std::string& scene_name() const { return scene_name_; }
    const std::string& pending_scene() const { return pending_scene_; }
    /// Listeners called right after a scene has been built (the store checkpoints there).
    void on_scene_loaded(std::function<void(const std::string&)> cb) { scene_listeners_.push_back(std::move(cb)); }
    /// Whether the scene that follows this one has what it draws made already (the renderer makes
    /// the lobby's pictures while the splash shows). True where nothing is drawn.
    bool next_scene_ready() const { return !next_scene_ready_ || next_scene_ready_(); }
    /// The renderer's answer to next_scene_ready() (empty: always ready).
    void set_next_scene_ready(std::function<bool()> ready) { next_scene_ready_ = std::move(ready); }

    // ---- the frame ---------------------------------------------------------------------
    /// Runs one frame of `real_seconds` of real time.
    void step(float real_seconds);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    double scaled_clock() const override { return time_.scaled_time; }
    double unscaled_clock() const override { return time_.unscaled_time; }

    // ---- routines ----------------------------------------------------------------------
    RoutineHandle start_routine(Component& owner, Routine routine);
    void stop_routine(RoutineHandle handle);
    bool routine_running(RoutineHandle handle) const;
    size_t routine_count() const { return routines_.size(); }

    // ---- app events --------------------------------------------------------------------
    /// Adds a listener of the app's life events (focus, background); the id takes it off again.
    int on_app_event(std::function<void(AppEvent)> cb);
    void remove_app_listener(int id);
    size_t app_listener_count() const { return app_listeners_.size(); }
    void raise_app_event(AppEvent e);

    // ---- services ----------------------------------------------------------------------
    Physics& physics() {
        expect_main_thread("World::physics");
        return *physics_;
    }
    const Physics& physics() const {
        expect_main_thread("World::physics");
        return *physics_;
    }
    Input& input() {
        expect_main_thread("World::input");
        return *input_;
    }
    const Input& input() const {
        expect_main_thread("World::input");
        return *input_;
    }
    Ui& ui() {
        expect_main_thread("World::ui");
        return *ui_;
    }
    const Ui& ui() const {
        expect_main_thread("World::ui");
        return *ui_;
    }
    AudioBackend& audio() {
        expect_main_thread("World::audio");
        return *audio_;
    }
    const AudioBackend& audio() const {
        expect_main_thread("World::audio");
        return *audio_;
    }
    Store& store() {
        expect_main_thread("World::store");
        return *store_;
    }
    const Store& store() const {
        expect_main_thread("World::store");
        return *store_;
    }
    Localisation& localisation() {
        expect_main_thread("World::localisation");
        return *localisation_;
    }
    const Localisation& localisation() const {
        expect_main_thread("World::localisation");
        return *localisation_;
    }
    Outside& outside() {
        expect_main_thread("World::outside");
        return *outside_;
    }
    const Outside& outside() const {
        expect_main_thread("World::outside");
        return *outside_;
    }
    Haptics& haptics() {
        expect_main_thread("World::haptics");
        return *haptics_;
    }
    const Haptics& haptics() const {
        expect_main_thread("World::haptics");
        return *haptics_;
    }
    MainThreadQueue& main_queue() { return *main_queue_; }
    Random& random() {
        expect_main_thread("World::random");
        return random_;
    }
    void set_audio(std::unique_ptr<AudioBackend> a);
    void set_store(std::unique_ptr<Store> s);
    /// Hands the store over (to be wrapped and set again); the world has none until then.
    std::unique_ptr<Store> release_store();
    void set_localisation(std::unique_ptr<Localisation> l);
    void set_outside(std::unique_ptr<Outside> o);
    void set_haptics(std::unique_ptr<Haptics> h);

    /// The camera that draws the world (the scene's "Main Camera").
    Camera* main_camera() const;
    void set_main_camera(Camera* camera);
    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }
    void set_screen_size(int w, int h);

    /// Called by Object; not for game code.
    void register_component(Component& c);
    void schedule_destroy(Object& o);
    void on_root_changed(Object& o, bool is_root);
    /// An object was shown: components that waited for it may start now.
    void on_activated() { starts_due_ = true; }

private:
    struct RoutineSlot {
        uint64_t id;
        ObjectId owner;
        Routine::Handle handle;
    };
    void run_starts();
    void run_physics(float scaled_dt);
    void run_updates();
    void run_routines();
    void remove_destroyed();
    void destroy_now(Object& o);
    void merge_new_components();
    void flush_awake();
    void resume(RoutineSlot& slot);
    bool alive(const Component& c) const;

    Time time_;
    float accumulator_ = 0;
    Random random_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Localisation> localisation_;
    std::unique_ptr<Outside> outside_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<MainThreadQueue> main_queue_;

    std::vector<std::unique_ptr<Object>> objects_;  // every live object
    std::vector<Object*> roots_;
    std::vector<Component*> unstarted_;  // each list sorted by (order, seq)
    std::vector<Component*> updates_;
    std::vector<Component*> steps_;
    std::vector<Component*> new_components_;  // added since the last merge
    std::vector<Component*> awake_pending_;
    std::vector<Object*> destroy_queue_;
    int batch_depth_ = 0;
    uint64_t next_seq_ = 1;
    bool components_dirty_ = false;
    bool starts_due_ = true;  // something may be waiting for its start

    std::map<std::string, std::function<void(World&)>> scenes_;
    std::string scene_name_;
    std::string pending_scene_;
    std::vector<std::function<void(const std::string&)>> scene_listeners_;
    std::function<bool()> next_scene_ready_;
    std::vector<std::pair<int, std::function<void(AppEvent)>>> app_listeners_;
    int next_app_listener_ = 1;

    std::deque<RoutineSlot> routines_;
    uint64_t next_routine_id_ = 1;
    uint64_t running_routine_ = 0;
    bool stop_running_ = false;

    Ref<Camera> main_camera_;
    int screen_w_ = 1920;
    int screen_h_ = 1080;
};

/// Shortcut inside components.
inline World& Component::world() const { return object_->world(); }

inline RoutineHandle Component::start_routine(Routine r) { return world().start_routine(*this, std::move(r)); }
inline void Component::stop_routine(RoutineHandle h) { world().stop_routine(h); }

}  // namespace pd
