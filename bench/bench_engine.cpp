// The engine's overhead: a headless frame of a run-sized scene (about 100 objects, 80 physics
// shapes, a few running routines) beside a bare Box2D world of the same shapes stepped alone.
// Both advance one second of game time per iteration (60 frames, 50 physics steps), so the
// ratio of their times is the engine's cost on top of the physics.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/Physics.h"
#include "platform/World.h"

namespace {

// Counts the floor and the dog too, which is why both item loops stop at kShapes - 2 = 78.
constexpr int kShapes = 80;
// These have no collider or added component and no counterpart in the bare world, so their cost
// counts as the engine's.
constexpr int kPlainObjects = 20;

// Needs a Body on the same object; without one the pointer stays null and update does nothing.
// Only the horizontal speed is forced, and the vertical one is passed back so that gravity and
// landings still act.
struct Runner final : pd::Component {
    pd::Body* body = nullptr;
    void start() override { body = object().get_component<pd::Body>(); }
    void update() override {
        if (body) body->set_velocity({8, body->velocity().y});
    }
};

// Three endless routines: one wakes once per game second, two wake every frame, about 120 resumes
// in a 60-frame iteration. They use this component's members, so it must live as long as they run.
struct Ticker final : pd::Component {
    int ticks = 0;
    pd::Routine drain() {
        for (;;) {
            co_await pd::seconds(1);
            ++ticks;
        }
    }
    pd::Routine every_frame() {
        for (;;) co_await pd::next_frame();
    }
    void start() override {
        start_routine(drain());
        start_routine(every_frame());
        start_routine(every_frame());
    }
};

void build_scene(pd::World& w) {
    w.begin_batch();
    pd::Object& floor = w.create("floor");
    floor.set_tag("Floor");
    // The same closed loop of corners as in the bare world. Its top edge is at y = -4, and the
    // dog's box starts with its bottom at -3.65, so it drops a short way before running.
    pd::Collider::chain(floor, {{-10, -5}, {4000, -5}, {4000, -4}, {-10, -4}}, false, true);
    pd::Object& dog = w.create("dog");
    dog.set_position({0, -3, 0});
    dog.add_component<pd::Body>();
    pd::Collider::box(dog, {1.6f, 1.3f});
    dog.add_component<Runner>();
    dog.add_component<Ticker>();
    // coins, food and obstacles along the course as triggers, a few loose crates as dynamic bodies
    for (int i = 0; i < kShapes - 2; ++i) {
        pd::Object& o = w.create("item");
        // Heights cycle through -3.5, -2.5 and -1.5. The running dog reaches from -4 to -2.7, so
        // it passes through the two lower rows of triggers and under the top one.
        o.set_position({3.0f + i * 1.5f, (i % 3) * 1.0f - 3.5f, 0});
        // True for 0, 20, 40 and 60: four crates, leaving 74 triggers.
        if (i % 20 == 0) {
            o.add_component<pd::Body>();
            pd::Collider::box(o, {0.8f, 0.8f});
        } else {
            pd::Collider::circle(o, 0.3f, {}, true);
        }
    }
    for (int i = 0; i < kPlainObjects; ++i) w.create("decor").set_position({i * 2.0f, 3, 0});
    w.end_batch();
}

void BM_EngineSecondOfFrames(benchmark::State& state) {
    pd::World w;
    build_scene(w);
    // One untimed frame, so that first-frame work such as starting the components stays out of the
    // measurement.
    w.step(1.0f / 60);
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) w.step(1.0f / 60);
    }
    state.counters["objects"] = static_cast<double>(w.object_count());
    // An iteration is one game second, so iterations per measured second read as a multiple of
    // real time: 2 ms each would give 500.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineSecondOfFrames)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DSecondOfSteps(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    {
        b2BodyDef def;
        b2Body* ground = world.CreateBody(&def);
        b2Vec2 loop[4] = {{-10, -5}, {4000, -5}, {4000, -4}, {-10, -4}};
        b2ChainShape chain;
        chain.CreateLoop(loop, 4);
        // CreateFixture copies the shape, so the local chain may go out of scope here.
        ground->CreateFixture(&chain, 0);
    }
    b2Body* dog = nullptr;
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {0, -3};
        def.fixedRotation = true;
        dog = world.CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half sizes: these are the 1.6 by 1.3 of build_scene.
        box.SetAsBox(0.8f, 0.65f);
        dog->CreateFixture(&box, 1);
    }
    // Mirrors the item loop of build_scene. Positions, sizes and the crate rule have to change in
    // both, or the two times no longer compare the same physics.
    for (int i = 0; i < kShapes - 2; ++i) {
        b2BodyDef def;
        def.position = {3.0f + i * 1.5f, (i % 3) * 1.0f - 3.5f};
        if (i % 20 == 0) {
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.4f, 0.4f);
            b->CreateFixture(&box, 1);
        } else {
            b2Body* b = world.CreateBody(&def);
            b2CircleShape c;
            c.m_radius = 0.3f;
            b2FixtureDef fd;
            fd.shape = &c;
            fd.isSensor = true;
            b->CreateFixture(&fd);
        }
    }
    for (auto _ : state) {
        for (int s = 0; s < 50; ++s) {
            // Stands in for Runner, set once per physics step here rather than once per frame.
            // Fifty steps of 0.02 make the one second.
            dog->SetLinearVelocity({8, dog->GetLinearVelocity().y});
            world.Step(0.02f, 8, 3);
        }
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareBox2DSecondOfSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
