#pragma once
// A real run: the lobby started (Game, Data, Sound, Achievement kept across loads), then the real
// scene "Play" loaded for a stage. A test either keeps the stage's own course or hands the run
// course blocks of its own, built from the same map objects the course files use (flat ground,
// pits with their basement, coins, food, obstacles, vehicles, mice, the end flag), so that the
// dog meets exactly what the test puts in its way.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/GameWorld.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"
#include "platform/TiledMap.h"
#include "platform/Ui.h"
#include "run/Animal.h"
#include "run/Dog.h"
#include "run/Eagle.h"
#include "run/Food.h"
#include "run/GameResults_SlidingNumber.h"
#include "run/HealthUI.h"
#include "run/Play.h"
#include "run/block_stage.h"
#include "scenes/CourseBuilder.h"
#include "scenes/Scenes.h"

/// One course block described in block-local units (x from 0 to 53, the walking surface at y = -3.6).
class BlockMap {
public:
    explicit BlockMap(std::string name) : name_(std::move(name)) {
        map_.valid = true;
        map_.source = name_;
        map_.width_tiles = 53;
        map_.height_tiles = 21;
        map_.tile_width = map_.tile_height = 32;
        map_.width = 53;
        map_.height = 21;
    }
    static constexpr float kTop = course_layout::kFloorTop;

    /// Ground from x0 to x1, from the walking surface (or `top`) down to the ground's bottom.
    BlockMap& floor(float x0, float x1, float top = kTop) { return rect("floor", x0, -6.6f, x1 - x0, top + 6.6f); }
    /// A floor piece in the air (or standing on the ground) from `bottom` to `top`.
    BlockMap& platform(float x0, float x1, float bottom, float top) {
        return rect("floor", x0, bottom, x1 - x0, top - bottom);
    }
    BlockMap& basement(float x0, float x1) { return rect("basement", x0, -7.6f, x1 - x0, 1.0f); }
    /// A coin at body height of a dog running on the ground.
    BlockMap& coin(float x, float y = kTop + 0.5f) { return point("coin", x, y); }
    BlockMap& food(float x) { return point("food", x, kTop); }
    BlockMap& obstacle(float x) { return point("obstacle", x, kTop); }
    BlockMap& end_flag(float x) { return rect("end_flag", x - 0.5f, kTop, 1, 3); }
    BlockMap& end_destroy(float x) { return rect("end_destroy", x - 0.5f, kTop, 1, 3); }
    BlockMap& begin(float x) { return point("begin", x, kTop); }
    /// A vehicle ("car", "truck", "train") or a mouse ("mouse") standing at x, driving `dx` along
    /// the road (negative: toward the dog) in `duration` seconds once it is first seen.
    BlockMap& mover(const std::string& kind, float x, float dx, float duration) {
        pd::TiledObject path;
        path.id = next_id_++;
        path.type = "path";
        path.shape = pd::TiledShape::Polyline;
        path.points = {{x, kTop}, {x + dx, kTop}};
        path.bounds = {std::min(x, x + dx), kTop, std::fabs(dx), 0};
        map_.objects.push_back(path);
        pd::TiledObject o;
        o.id = next_id_++;
        o.type = kind == "mouse" ? "animal" : "vehicle";
        o.shape = pd::TiledShape::Point;
        o.points = {{x, kTop}};
        o.bounds = {x, kTop, 0, 0};
        o.properties.values["kind"] = kind;
        o.properties.values["path"] = static_cast<int64_t>(path.id);
        o.properties.values["duration"] = static_cast<double>(duration);
        map_.objects.push_back(o);
        return *this;
    }

    /// The block template, with a marker child "tpl_<name>" that tells which template a block came from.
    pd::Prefab prefab(int stage) const {
        CourseHooks hooks;
        hooks.on_moving_object = [](pd::Object& block, pd::Object& mover, int kind) {
            auto& b = block.add_component<block_stage>();
            b.moveObject = &mover;
            b.theMoveObjectType = static_cast<moveObjectType>(kind);
        };
        hooks.on_food = [](pd::Object& food) { food.add_component<Food>(); };
        hooks.on_animal = [](pd::Object& look, pd::Object& animal) {
            auto& a = animal.add_component<Animal>();
            a.animalImage1 = look.get_component<pd::SpriteRenderer>();
            a.animalImage2 = a.animalImage1;
        };
        pd::Prefab p = build_course_prefab(map_, stage, hooks, name_);
        auto inner = p.build;
        const std::string marker = "tpl_" + name_;
        p.build = [inner, marker](pd::Object& root) {
            inner(root);
            root.world().create(marker, &root);
        };
        return p;
    }
    const std::string& name() const { return name_; }

private:
    BlockMap& rect(const char* type, float x, float y, float w, float h) {
        pd::TiledObject o;
        o.id = next_id_++;
        o.type = type;
        o.shape = pd::TiledShape::Rectangle;
        o.bounds = {x, y, w, h};
        map_.objects.push_back(o);
        return *this;
    }
    BlockMap& point(const char* type, float x, float y) {
        pd::TiledObject o;
        o.id = next_id_++;
        o.type = type;
        o.shape = pd::TiledShape::Point;
        o.points = {{x, y}};
        o.bounds = {x, y, 0, 0};
        map_.objects.push_back(o);
        return *this;
    }
    std::string name_;
    pd::TiledMap map_;
    int next_id_ = 1;
};

/// Flat ground over the whole block (and a run-up left of it), with its begin marker.
inline BlockMap flat(const std::string& name) { return std::move(BlockMap(name).floor(-12, 53).begin(47)); }

class RunWorld : public GameWorld {
public:
    /// Scaled clock when the run's set-up ran.
    double run_start = 0;

    void SetUp() override {
        GameWorld::SetUp();
        register_play_scene(world);
        Data::jump_key_left = true;
    }
    void TearDown() override {
        GameWorld::TearDown();
        Data::jump_key_left = true;
    }

    /// The lobby, then the real run scene of `stage`, built but not yet started.
    void load_run(int stage = 1) {
        if (!Game::Instance) start_lobby();
        game().current_stage = stage;
        pd::log::clear();
        world.load_scene_now("Play");
        ASSERT_TRUE(Play::Instance);
    }
    /// Hands the run its course for the stage being loaded.
    void use_course(const BlockMap& start, const std::vector<BlockMap>& blocks, const BlockMap& end) {
        Play& p = play();
        const int stage = game().current_stage == 0 ? 1 : game().current_stage;
        std::vector<pd::Prefab> list;
        for (const BlockMap& b : blocks) list.push_back(b.prefab(stage));
        pd::Prefab& s = stage == 1   ? p.block_start_prefab
                        : stage == 2 ? p.block_start_prefab_stage2
                                     : p.block_start_prefab_stage3;
        pd::Prefab& e = stage == 1   ? p.block_end_prefab
                        : stage == 2 ? p.block_end_prefab_stage2
                                     : p.block_end_prefab_stage3;
        auto& l = stage == 1 ? p.blocks_prefab : stage == 2 ? p.blocks_prefab_stage2 : p.blocks_prefab_stage3;
        s = start.prefab(stage);
        e = end.prefab(stage);
        l = std::move(list);
    }
    /// Runs the run's first frame (its set-up).
    void begin() {
        run_start = world.time().scaled_time;
        frame();
    }
    /// A run of `stage` on the given start block, then flat blocks; the hawk stays away.
    void start_run(const BlockMap& start, int stage = 1) {
        load_run(stage);
        use_course(start, {flat("A"), flat("B")}, flat("E").end_flag(30).end_destroy(40));
        play().getEagleTime_block = 0;
        play().total_block = 50;
        begin();
    }

    Play& play() { return *Play::Instance; }
    pd::Object& dog() { return *play().theDog; }
    pd::Body& dog_body() { return *play().dog_body(); }
    pd::Camera& camera() { return *world.main_camera(); }

    /// Scaled seconds since the run's set-up.
    double run_time() const { return world.time().scaled_time - run_start; }
    /// Frames of 1/60 s until `seconds` of scaled time have passed since the set-up.
    void run_until(double seconds) {
        while (run_time() < seconds - 1e-6) frame();
    }
    void run_for(double seconds) {
        const int n = static_cast<int>(std::lround(seconds * 60));
        frames(n);
    }
    /// Frames until `done` holds (at most `limit` frames); returns whether it did.
    bool run_until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    /// Puts the dog at a world position, at rest.
    void put_dog(float x, float y) {
        dog().set_position({x, y, 0});
        dog_body().set_velocity({0, 0});
    }
    /// World height of the walking surface.
    static float ground() { return Play::block_height + course_layout::kFloorTop; }

    pd::Object* find_in(pd::Object* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->name() == name && !root->destroying()) return root;
        for (pd::Object* c : root->children())
            if (pd::Object* f = find_in(c, name)) return f;
        return nullptr;
    }
    /// The first live course object of this name (in hierarchy order).
    pd::Object* course_object(const std::string& name) { return find_in(play().blocks.get(), name); }
    int count_named(const std::string& name) const {
        int n = 0;
        for (pd::Object* r : world.roots()) n += count_in(r, name);
        return n;
    }
    static int count_in(const pd::Object* o, const std::string& name) {
        int n = o->name() == name && !o->destroying() ? 1 : 0;
        for (const pd::Object* c : o->children()) n += count_in(c, name);
        return n;
    }
    std::string text_of(const pd::Ref<pd::Object>& o) {
        const auto* t = o ? o->get_component<pd::Text>() : nullptr;
        return t ? t->text() : std::string("<no text>");
    }
    static pd::Animator* animator(pd::Object& o) { return o.get_component<pd::Animator>(); }
    /// Effects of this name played since `from`.
    int played(const std::string& sound, size_t from = 0) const { return plays_of(sound + ".wav", from); }
    size_t sounds_now() const { return audio->history().size(); }
    int achievement(Achievement_ID id) { return Achievement::Instance->return_achievement_list(id).current_value; }
};
