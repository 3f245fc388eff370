// Physics through Box2D: contacts after the step, triggers against collisions, shapes switched
// off, layer-limited ray casts and one-step forces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Physics.h"
#include "platform/World.h"

namespace {

// Keeps contacts in the order they are delivered, so that a test can compare the whole list and
// catch a missing, repeated or extra report in one check.
struct ContactLog : pd::Component {
    std::vector<std::string> triggers, collisions;
    std::vector<std::string> tags;
    // Lets a test change the physics from inside a callback, while the contacts of that step are
    // being handed out.
    bool switch_other_off = false;
    void on_trigger_enter(const pd::Contact& c) override {
        triggers.push_back(c.other_name);
        tags.push_back(c.other_tag);
        if (switch_other_off) c.other_collider->set_shape_enabled(false);
    }
    void on_collision_enter(const pd::Contact& c) override { collisions.push_back(c.other_name); }
};

class PhysicsTest : public ::testing::Test {
protected:
    pd::World world;
    // One call to step() here is one physics step of 0.02 s, so steps(50) is one second.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02f);
    }
    // The shape is a 1 x 1 box, so at rest its centre lies 0.5 above the surface. Body and
    // collider are added in one batch.
    pd::Object& ball(pd::Vec3 at) {
        world.begin_batch();
        pd::Object& o = world.create("ball");
        o.set_position(at);
        o.add_component<pd::Body>();
        pd::Collider::box(o, {1, 1});
        world.end_batch();
        return o;
    }
    // The top surface lies at y = 0 from x = -20 to 20. The layer is what the ray cast test's mask
    // selects.
    pd::Object& floor(const char* name = "floor") {
        pd::Object& f = world.create(name);
        f.set_tag("Floor");
        f.set_layer(world.physics().layer("Floor"));
        // counter-clockwise loop: the surface faces outward
        pd::Collider::chain(f, {{-20, -1}, {20, -1}, {20, 0}, {-20, 0}}, false, true);
        return f;
    }
};

TEST_F(PhysicsTest, ABodyFallsOntoAFloorAndReportsOneCollision) {
    pd::Object& f = world.create("ground");
    f.set_tag("Floor");
    // The collider is filled in field by field here, so the batch must stay open until kind,
    // points and loop are all set.
    world.begin_batch();
    auto& c = f.add_component<pd::Collider>();
    c.kind = pd::ShapeKind::Chain;
    c.points = {{-20, -1}, {20, -1}, {20, 0}, {-20, 0}};
    c.loop = true;
    world.end_batch();
    pd::Object& b = ball({0, 3, 0});
    auto& log = b.add_component<ContactLog>();
    steps(150);
    // Half the box's height above the surface at y = 0.
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
    // The box goes on resting on the ground after it lands, yet only the first touch is reported.
    EXPECT_EQ(log.collisions, (std::vector<std::string>{"ground"}));
    EXPECT_TRUE(log.triggers.empty());
}

TEST_F(PhysicsTest, TriggersReportToBothSidesWithTheOthersNameAndTag) {
    world.physics().set_gravity({0, 0});
    pd::Object& b = ball({0, 0, 0});
    auto& mine = b.add_component<ContactLog>();
    b.set_tag("Dog");
    pd::Object& coin = world.create("coin");
    coin.set_tag("Coin");
    coin.set_position({3, 0, 0});
    pd::Collider::circle(coin, 0.3f, {}, true);
    auto& theirs = coin.add_component<ContactLog>();
    b.get_component<pd::Body>()->set_velocity({5, 0});
    steps(50);
    EXPECT_EQ(mine.triggers, (std::vector<std::string>{"coin"}));
    EXPECT_EQ(mine.tags, (std::vector<std::string>{"Coin"}));
    EXPECT_EQ(theirs.triggers, (std::vector<std::string>{"ball"}));
    EXPECT_TRUE(mine.collisions.empty()) << "a trigger never pushes back";
    // At 5 units a second for one second the box can reach x = 5. A solid coin would have held it
    // near x = 2.2, which is 3 less the radius 0.3 and the half box 0.5.
    EXPECT_GT(b.position().x, 3.5f);
}

TEST_F(PhysicsTest, AShapeSwitchedOffReportsNothingMore) {
    world.physics().set_gravity({0, 0});
    pd::Object& b = ball({0, 0, 0});
    auto& log = b.add_component<ContactLog>();
    log.switch_other_off = true;
    pd::Object& obstacle = world.create("obstacle");
    obstacle.set_position({2, 0, 0});
    pd::Collider::box(obstacle, {1, 1}, {}, true);
    // a second shape right behind it, reached in the same step
    pd::Object& obstacle2 = world.create("obstacle2");
    obstacle2.set_position({2, 0, 0});
    auto& shape2 = pd::Collider::box(obstacle2, {1, 1}, {}, true);
    // Off before the first step, so its name must not turn up on either pass.
    shape2.set_shape_enabled(false);
    auto* body = b.get_component<pd::Body>();
    body->set_velocity({5, 0});
    // 40 steps at 5 units a second take the box to about x = 4, past the obstacle; the 80 steps
    // back take it to about x = -4, through the same place again. One entry in the list means the
    // second pass went unreported.
    steps(40);
    body->set_velocity({-5, 0});  // back through it
    steps(80);
    EXPECT_EQ(log.triggers, (std::vector<std::string>{"obstacle"}));
}

TEST_F(PhysicsTest, ARayCastSeesOnlyItsLayer) {
    world.physics().set_gravity({0, 0});
    floor();
    pd::Object& other = world.create("decor");
    other.set_position({0, 0.5f, 0});
    pd::Collider::box(other, {4, 0.2f});
    steps(1);
    // The ray starts at y = 0.8 and runs down 1.0, to y = -0.2. The decor's top is at 0.6 and the
    // floor's at 0, so with the mask the ray must pass through the decor to find the floor. With
    // length 0.1 it ends at 0.7, above both.
    const auto floor_mask = world.physics().mask({"Floor"});
    auto hit = world.physics().raycast({0, 0.8f}, {0, -1}, 1.0f, floor_mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "floor");
    EXPECT_NEAR(hit->point.y, 0, 1e-3);
    EXPECT_TRUE(world.physics().raycast({0, 0.8f}, {0, -1}, 1.0f));  // all layers: the decor is closer
    EXPECT_EQ(world.physics().raycast({0, 0.8f}, {0, -1}, 1.0f)->object->name(), "decor");
    EXPECT_FALSE(world.physics().raycast({0, 0.8f}, {0, -1}, 0.1f, floor_mask)) << "too short to reach";
}

TEST_F(PhysicsTest, AOneStepForceChangesVelocityByForceOverMassTimesStep) {
    world.physics().set_gravity({0, 0});
    pd::Object& b = ball({0, 0, 0});
    auto* body = b.get_component<pd::Body>();
    // This body was already built when ball() closed its batch, and the empty batch below does not
    // make it take the new mass: get_mass() still gives 1. The heavy body gets its mass in the
    // same batch that adds it.
    body->mass = 2;
    world.begin_batch();
    world.end_batch();
    ASSERT_NEAR(body->get_mass(), 1.0f, 1e-4) << "default mass";
    pd::Object& heavy = world.create("heavy");
    heavy.set_position({10, 0, 0});  // clear of the ball
    world.begin_batch();
    auto& hb = heavy.add_component<pd::Body>();
    hb.mass = 2;
    pd::Collider::box(heavy, {1, 1});
    world.end_batch();
    ASSERT_NEAR(hb.get_mass(), 2.0f, 1e-4);
    hb.add_force({0, 1000});
    steps(1);
    // 1000 / 2 * 0.02 = 10 units a second.
    EXPECT_NEAR(hb.velocity().y, 1000.0f / 2.0f * 0.02f, 1e-3);
    // A force that stayed on would add another 10 units a second in each of these steps.
    steps(5);
    EXPECT_NEAR(hb.velocity().y, 10.0f, 1e-3) << "the force acted for one step only";
}

TEST_F(PhysicsTest, ObjectsMovedByCodeCarryTheirShapes) {
    world.physics().set_gravity({0, 0});
    pd::Object& b = ball({0, 0, 0});
    auto& log = b.add_component<ContactLog>();
    pd::Object& block = world.create("block");
    pd::Object& sensor = world.create("basement", &block);
    pd::Collider::box(sensor, {1, 1}, {}, true);
    // Done before the first step: the child sensor starts at the origin, on top of the ball, and
    // would otherwise report at once.
    block.set_position({100, 0, 0});
    steps(2);
    EXPECT_TRUE(log.triggers.empty());
    // Only the parent moves; the sensor's shape has to follow it for the ball to be reported.
    block.set_position({0, 0, 0});
    steps(2);
    EXPECT_EQ(log.triggers, (std::vector<std::string>{"basement"}));
}

TEST_F(PhysicsTest, ContactsWithADestroyedObjectAreNotDelivered) {
    world.physics().set_gravity({0, 0});
    struct Eater : pd::Component {
        int seen = 0;
        void on_trigger_enter(const pd::Contact& c) override {
            ++seen;
            // Destroys the other object from inside the callback, while contacts with the
            // remaining pieces of food may still be waiting to be delivered.
            c.other->destroy();
        }
    };
    pd::Object& b = ball({0, 0, 0});
    auto& eater = b.add_component<Eater>();
    // All three overlap the ball from the start, so their contacts are due together.
    for (int i = 0; i < 3; ++i) {
        pd::Object& food = world.create("food");
        pd::Collider::circle(food, 0.3f, {}, true);
    }
    steps(2);
    // Fewer than three would mean that destroying one piece lost the contacts of the others; more,
    // that a destroyed piece was reported again.
    EXPECT_EQ(eater.seen, 3);
    EXPECT_EQ(world.find("food"), nullptr);
}

}  // namespace
