// The game's one thread, checked: a call planted on another thread into the handle table, an
// event slot or a service of the world stops the program at once and names what it touched,
// while the same calls on the main thread, and work handed over through the queue, go through.
#include "platform/MainThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "core/Events.h"
#include "platform/MainThreadQueue.h"
#include "platform/Object.h"
#include "platform/Store.h"
#include "platform/World.h"

namespace {

void off_main_thread(const std::function<void()>& call) { std::thread(call).join(); }

struct Planted {
    const char* what;
    std::function<void(pd::World&, pd::Object&)> call;
    const char* says;
};

const Planted kPlanted[] = {
    {"a handle resolved", [](pd::World&, pd::Object& o) { (void)pd::Ref<pd::Object>(o).get(); },
     "the object handle table touched off the main thread"},
    {"an object made", [](pd::World& w, pd::Object&) { w.create("stray"); },
     "the object handle table touched off the main thread"},
    {"the store read", [](pd::World& w, pd::Object&) { (void)w.store().get_int("Diamonds", 5); },
     "World::store touched off the main thread"},
    {"a random draw", [](pd::World& w, pd::Object&) { (void)w.random(); }, "World::random touched off the main thread"},
    {"an event slot read", [](pd::World&, pd::Object&) { (void)events::sound.get(); },
     "an event slot touched off the main thread"},
};

TEST(MainThreadDeathTest, ACallPlantedOnAnotherThreadStopsTheProgramAndNamesWhatItTouched) {
    if (!PD_THREAD_CHECKS) GTEST_SKIP() << "the thread checks are built into debug builds and PAWDASH_THREAD_CHECKS";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.what);
        EXPECT_DEATH(
            {
                pd::World world;
                pd::Object& object = world.create("dog");
                off_main_thread([&] { p.call(world, object); });
            },
            p.says);
    }
}

TEST(MainThread, TheSameCallsOnTheMainThreadAndWorkHandedOverGoThrough) {
    pd::World world;
    pd::Object& object = world.create("dog");
    for (const Planted& p : kPlanted) p.call(world, object);
    int delivered = 0;
    pd::MainThreadQueue* queue = &world.main_queue();
    off_main_thread([&] {
        EXPECT_FALSE(pd::on_main_thread());
        queue->post([&] { delivered = pd::Ref<pd::Object>(object) ? 1 : 0; });
    });
    EXPECT_TRUE(pd::on_main_thread());
    EXPECT_EQ(queue->run_pending(), 1u);
    EXPECT_EQ(delivered, 1);
}

}  // namespace
