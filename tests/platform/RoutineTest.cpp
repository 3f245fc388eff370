// Timed routines: scaled and unscaled waits, stopping by handle, dying with the owner.
#include <gtest/gtest.h>

#include "platform/Routine.h"
#include "platform/World.h"

namespace {

struct Host : pd::Component {
    int ticks = 0;
    int frames = 0;
    bool finished = false;
    // Never ends by itself: it runs until it is stopped or its owner goes.
    pd::Routine every_second() {
        for (;;) {
            co_await pd::seconds(1);
            ++ticks;
        }
    }
    pd::Routine real_wait(float s) {
        co_await pd::real_seconds(s);
        finished = true;
    }
    pd::Routine frame_counter() {
        for (;;) {
            ++frames;
            co_await pd::next_frame();
        }
    }
    // Takes a pointer because the handle exists only once start_routine() has returned; the wait
    // for the next frame lets the test store it first.
    pd::Routine stops_itself(pd::RoutineHandle* self) {
        co_await pd::next_frame();
        world().stop_routine(*self);
        ++ticks;  // the rest of this resumption still runs; it is never resumed again
        co_await pd::next_frame();
        ++ticks;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    pd::World world;
    Host& host = world.create("host").add_component<Host>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60.0f);
    }
};

TEST_F(RoutineTest, ScaledWaitsCountWholeSecondsOfFrames) {
    host.start_routine(host.every_second());
    frames(59);
    EXPECT_EQ(host.ticks, 0);
    frames(1);
    EXPECT_EQ(host.ticks, 1);
    // Brings the total to 36 * 60 frames. If each wait began anew at the frame that ended the last
    // one, any overshoot would add up and the later ticks would come late.
    frames(36 * 60 - 60);
    EXPECT_EQ(host.ticks, 36) << "no drift over many waits in a row";
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnesOrFrames) {
    host.start_routine(host.every_second());
    host.start_routine(host.real_wait(0.5f));
    host.start_routine(host.frame_counter());
    world.time().time_scale = 0;
    // Two real seconds, well past the real wait of 0.5.
    frames(120);
    EXPECT_EQ(host.ticks, 0);
    EXPECT_TRUE(host.finished);
    EXPECT_GE(host.frames, 120);
    world.time().time_scale = 1;
    frames(60);
    // A full scaled second was still needed after the freeze, so the frozen frames counted for
    // nothing.
    EXPECT_EQ(host.ticks, 1);
}

TEST_F(RoutineTest, AStoppedRoutineNeverResumes) {
    pd::RoutineHandle h = host.start_routine(host.every_second());
    EXPECT_TRUE(world.routine_running(h));
    frames(60);
    world.stop_routine(h);
    EXPECT_FALSE(world.routine_running(h));
    frames(180);
    EXPECT_EQ(host.ticks, 1);
    world.stop_routine(h);   // stopping twice is harmless
    world.stop_routine({});  // and so is an empty handle
}

TEST_F(RoutineTest, ARoutineCanStopItselfSafely) {
    pd::RoutineHandle h;
    h = host.start_routine(host.stops_itself(&h));
    frames(5);
    // One tick from the rest of the resumption that stopped the routine, none from after its
    // second wait.
    EXPECT_EQ(host.ticks, 1);
    EXPECT_FALSE(world.routine_running(h));
}

TEST_F(RoutineTest, ARoutineDiesWithItsOwner) {
    host.start_routine(host.every_second());
    host.object().destroy();
    frames(120);
    EXPECT_EQ(world.routine_count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatOutlivesItsOwnerIsDroppedWithoutResuming) {
    // the routine's owner goes while the routine waits; the next resumption must not touch it
    struct Fragile : pd::Component {
        // Points outside the component, so that the test can still read the count once the
        // component is gone.
        int* counter = nullptr;
        pd::Routine later() {
            co_await pd::seconds(0.5f);
            ++*counter;
        }
    };
    int counter = 0;
    auto& f = world.create("f").add_component<Fragile>();
    f.counter = &counter;
    world.start_routine(f, f.later());
    // About 0.17 s into a wait of 0.5 s, so the owner is destroyed while the routine is waiting;
    // the 60 frames after that run well past its due time.
    frames(10);
    f.object().destroy();
    frames(60);
    EXPECT_EQ(counter, 0);
}

}  // namespace
