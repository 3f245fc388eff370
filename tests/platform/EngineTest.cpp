// Objects, hooks and their order, destruction, scenes and time, through a real World.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/World.h"

namespace {

// Log shared by the recorders of a test, in call order. It outlives the worlds, so on_destroy can
// still write to it, and SetUp empties it for each test.
std::vector<std::string> g_events;

struct Recorder : pd::Component {
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void awake() override { g_events.push_back(tag + ".awake"); }
    void start() override { g_events.push_back(tag + ".start"); }
    void update() override { g_events.push_back(tag + ".update"); }
    void fixed_update() override { g_events.push_back(tag + ".fixed"); }
    void on_destroy() override { g_events.push_back(tag + ".destroy"); }
};

// Lower execution_order runs first. A plain Recorder declares none and is expected between -100
// and 100.
struct Early : Recorder {
    static constexpr int execution_order = -100;
    using Recorder::Recorder;
};
struct Late : Recorder {
    static constexpr int execution_order = 100;
    using Recorder::Recorder;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    pd::World world;
    void frame() { world.step(1.0f / 60.0f); }
    // Picks the events ending in suffix and keeps their order, so only(".start") gives
    // "early.start" but not "early.update". The size test must come first, as the unsigned
    // subtraction would wrap for an event shorter than the suffix.
    std::vector<std::string> only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (const auto& e : g_events)
            if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(EngineTest, HooksRunInExecutionOrderThenCreationOrder) {
    // Outside a batch a component awakes as soon as it is added, which would log "late" first. The
    // batch holds awake back until all four exist, so they can be sorted.
    world.begin_batch();
    world.create("a").add_component<Late>("late");
    world.create("b").add_component<Recorder>("mid1");
    world.create("c").add_component<Early>("early");
    world.create("d").add_component<Recorder>("mid2");
    world.end_batch();
    EXPECT_EQ(only(".awake"), (std::vector<std::string>{"early.awake", "mid1.awake", "mid2.awake", "late.awake"}));
    frame();
    EXPECT_EQ(only(".start"), (std::vector<std::string>{"early.start", "mid1.start", "mid2.start", "late.start"}));
    EXPECT_EQ(only(".update"), (std::vector<std::string>{"early.update", "mid1.update", "mid2.update", "late.update"}));
}

TEST_F(EngineTest, StartComesBeforeTheFirstUpdateAlsoForObjectsSpawnedLater) {
    struct Spawner : pd::Component {
        void update() override {
            // The frame counter reads 2 during the second step, so the first frame passes with
            // nothing logged.
            if (world().time().frame == 2) world().create("late").add_component<Recorder>("spawned");
        }
    };
    world.create("s").add_component<Spawner>();
    frame();
    frame();  // spawns during update: no hooks for it this frame except awake
    EXPECT_EQ(g_events, (std::vector<std::string>{"spawned.awake"}));
    frame();
    EXPECT_EQ(only(".start"), (std::vector<std::string>{"spawned.start"}));
    EXPECT_EQ(only(".update"), (std::vector<std::string>{"spawned.update"}));
    // Index 0 is the awake from the frame before. Checking index 1 in the unfiltered log also
    // rules out a fixed_update before start.
    EXPECT_EQ(g_events[1], "spawned.start") << "start comes before its first physics step and frame hook";
}

TEST_F(EngineTest, PhysicsStepsFollowScaledTimeWithAFixedStep) {
    world.create("x").add_component<Recorder>("x");
    for (int i = 0; i < 60; ++i) frame();
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50. Frames and physics steps do not line up, so
    // leftover time has to carry over from one frame to the next.
    EXPECT_EQ(only(".fixed").size(), 50u);  // one second of 0.02 s steps
    g_events.clear();
    world.time().time_scale = 0;
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(only(".fixed").empty());
    EXPECT_EQ(only(".update").size(), 60u);  // frame hooks go on while frozen
}

TEST_F(EngineTest, ALongStallCannotTriggerDozensOfPhysicsSteps) {
    world.create("x").add_component<Recorder>("x");
    // Without a limit, 3 s would need 3 / 0.02 = 150 steps in this one frame; at most 5 are
    // allowed.
    world.step(3.0f);  // a three-second hitch
    EXPECT_LE(only(".fixed").size(), 5u);
}

TEST_F(EngineTest, DestructionTakesEffectAtTheEndOfTheFrameAndHandlesExpire) {
    struct Killer : pd::Component {
        // A Ref turns false once its object is gone, so the test in update stays valid in frames
        // after the kill, where a plain pointer would dangle.
        pd::Ref<pd::Object> victim;
        bool seen_alive_after_destroy = false;
        void update() override {
            if (victim) {
                victim->destroy();
                seen_alive_after_destroy = static_cast<bool>(victim);  // still there until the frame ends
            }
        }
    };
    pd::Object& v = world.create("victim");
    pd::Object& child = world.create("child", &v);
    auto& rec = child.add_component<Recorder>("child");
    pd::Ref<Recorder> rec_ref(rec);
    auto& k = world.create("killer").add_component<Killer>();
    k.victim = &v;
    // The handles are taken before the frame because v, child and rec refer to destroyed things
    // after it. Only k, the handles and the log may be used from then on.
    pd::Ref<pd::Object> child_ref(child);
    frame();
    EXPECT_TRUE(k.seen_alive_after_destroy);
    EXPECT_FALSE(k.victim);
    EXPECT_FALSE(child_ref);  // children go with their parent
    EXPECT_FALSE(rec_ref);
    EXPECT_EQ(world.find("victim"), nullptr);
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "child.destroy"), g_events.end());
}

TEST_F(EngineTest, ADestroyedObjectGetsNoMoreHooks) {
    pd::Object& o = world.create("o");
    o.add_component<Recorder>("o");
    // awake has already run by now, so the checks cover only the hooks that a frame would have
    // brought.
    o.destroy();
    frame();
    EXPECT_TRUE(only(".start").empty());
    EXPECT_TRUE(only(".update").empty());
}

TEST_F(EngineTest, SpawnNamesTheCopyAfterThePrefabAndKeepsItsPlacement) {
    // A prefab is a name and a function that fills in the new root. The placement it sets is
    // local: under a parent at x 10, the root's 1 gives 11 in the world, and the child's 0.5 gives
    // 11.5.
    pd::Prefab prefab{"Boomerang", [](pd::Object& root) {
                          root.set_local_position({1, 2, 0});
                          pd::Object& c = root.world().create("1", &root);
                          c.set_local_position({0.5f, 0, 0});
                      }};
    pd::Object& parent = world.create("blocks");
    parent.set_local_position({10, -0.38f, 0});
    pd::Object& copy = world.spawn(prefab, &parent);
    EXPECT_EQ(copy.name(), "Boomerang(Clone)");
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_FLOAT_EQ(copy.position().x, 11);
    EXPECT_FLOAT_EQ(copy.position().y, 2 - 0.38f);
    ASSERT_NE(copy.find_child("1"), nullptr);
    EXPECT_FLOAT_EQ(copy.find_child("1")->position().x, 11.5f);
    // spawn_at takes a world position, which replaces the prefab's own placement: world 0 under a
    // parent at 10 is local -10.
    pd::Object& at = world.spawn_at(prefab, {0, 0, 0}, &parent);
    EXPECT_FLOAT_EQ(at.position().x, 0);
    EXPECT_FLOAT_EQ(at.local_position().x, -10);
}

TEST_F(EngineTest, WorldPositionAndScaleComposeThroughParents) {
    pd::Object& a = world.create("a");
    a.set_local_position({1, 1, 0});
    a.set_local_scale({2, 2, 1});
    pd::Object& b = world.create("b", &a);
    b.set_local_position({1, 0, 0});
    // The parent's scale applies to the child's offset: 1 + 2 * 1 = 3. Setting a world position
    // inverts this: (5 - 1) / 2 = 2.
    EXPECT_FLOAT_EQ(b.position().x, 3);
    b.set_position({5, 5, 0});
    EXPECT_FLOAT_EQ(b.local_position().x, 2);
    EXPECT_FLOAT_EQ(b.local_position().y, 2);
    EXPECT_FLOAT_EQ(b.lossy_scale().x, 2);
    pd::Object& c = world.create("c");
    b.set_parent(&c);  // keeps its world position
    EXPECT_FLOAT_EQ(b.position().x, 5);
    EXPECT_EQ(a.find_child("b"), nullptr);
    EXPECT_EQ(c.find_child("b"), &b);
    EXPECT_EQ(world.find("c/b"), &b);
    EXPECT_EQ(b.path(), "c/b");
}

TEST_F(EngineTest, ActiveInHierarchyFollowsTheParents) {
    pd::Object& a = world.create("a");
    pd::Object& b = world.create("b", &a);
    b.add_component<Recorder>("b");
    a.set_active(false);
    EXPECT_TRUE(b.active_self());
    EXPECT_FALSE(b.active_in_hierarchy());
    frame();
    EXPECT_TRUE(only(".update").empty());
    a.set_active(true);
    frame();
    // The total is 1 because the frame spent under an inactive parent added nothing; the log was
    // not cleared in between.
    EXPECT_EQ(only(".update").size(), 1u);
}

// ---- single instances and scenes ----------------------------------------------------------

struct Keeper : pd::Component {
    // One slot for the whole program, shared by all worlds. As a Ref it empties when its object
    // dies, which lets a later test's world claim it again.
    static inline pd::Ref<Keeper> Instance;
    int value = 0;
    void awake() override {
        // The first copy claims the slot. A second copy gets false and must return before
        // keep_across_loads, or the duplicate would be kept through scene loads too.
        if (!pd::Instance<Keeper>::claim(Instance, *this)) return;
        object().keep_across_loads();
    }
};

TEST_F(EngineTest, AKeptInstanceSurvivesLoadsAndASecondCopyDestroysItself) {
    int builds = 0;
    world.register_scene("Game", [&](pd::World& w) {
        // Counting the builder's calls proves that "Game" was really built again, so a second
        // Keeper did awake and the single one found later is no accident.
        ++builds;
        w.create("Game").add_component<Keeper>();
        w.create("lobby_only");
    });
    world.register_scene("Play", [](pd::World& w) { w.create("run_only"); });
    world.load_scene_now("Game");
    ASSERT_TRUE(Keeper::Instance);
    Keeper* first = Keeper::Instance.get();
    // A rebuilt Keeper would start at 0, so finding 42 after two loads shows that the component
    // kept its state.
    first->value = 42;
    world.load_scene("Play");
    EXPECT_NE(world.find("lobby_only"), nullptr) << "a load waits for the end of the frame";
    frame();
    EXPECT_EQ(world.scene_name(), "Play");
    EXPECT_EQ(world.find("lobby_only"), nullptr);
    EXPECT_NE(world.find("run_only"), nullptr);
    world.load_scene("Game");
    frame();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Keeper::Instance.get(), first);
    EXPECT_EQ(Keeper::Instance->value, 42);
    int games = 0;
    for (pd::Object* r : world.roots())
        if (r->name() == "Game") ++games;
    EXPECT_EQ(games, 1) << "the second copy removed itself";
}

TEST_F(EngineTest, AnInstanceNeverDanglesAfterItsWorldIsGone) {
    {
        pd::World other;
        other.create("k").add_component<Keeper>();
        ASSERT_TRUE(Keeper::Instance);
    }
    EXPECT_FALSE(Keeper::Instance);
}

TEST_F(EngineTest, UnknownSceneIsRefusedWithALogLine) {
    world.load_scene("Nowhere");
    // An empty pending scene shows that the unknown name was not queued, so the next frame has
    // nothing to load.
    EXPECT_TRUE(world.pending_scene().empty());
}

}  // namespace
