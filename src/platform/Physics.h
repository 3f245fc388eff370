#pragma once
// 2D physics on Box2D: bodies and collider shapes as components, named layers, contacts
// queued during a step and delivered after it, and ray casts limited to layers.
//
// A Collider belongs to the Body on its own object or on the nearest ancestor; a collider with
// no Body above it gets a static body of its own that follows its object when the object moves.
// Units: world units (metres for Box2D), seconds, kilograms.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace pd {

class Body;
class Collider;

enum class BodyType { Static, Kinematic, Dynamic };

/// What a hook receives about a contact that began during the last physics step.
struct Contact {
    Ref<Object> other;         ///< object of the other collider
    Collider* other_collider;  ///< the other shape (valid during the hook)
    Collider* self_collider;   ///< this side's shape
    bool trigger;              ///< either shape is a trigger
    std::string other_name;    ///< name of the other collider's object
    std::string other_tag;     ///< tag of the other collider's object
};

struct RayHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    Vec2 point;
    Vec2 normal;
    float fraction = 0;
};

class Physics final {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Index of a named layer, registering it on first use (32 at most; "Default" is 0).
    int layer(const std::string& name);
    const std::string& layer_name(int index) const;
    /// A mask of the named layers.
    uint32_t mask(std::initializer_list<const char*> names);
    /// Whether shapes on these two layers may touch (all pairs may, by default).
    void set_layers_collide(int a, int b, bool collide);

    void set_gravity(Vec2 g);
    Vec2 gravity() const;

    /// Closest shape hit on the ray from `origin` along `direction` within `distance`, on `layer_mask` only.
    std::optional<RayHit> raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layer_mask = ~0u);

    /// One fixed step: bring bodies in line with their objects, step, write dynamic and kinematic
    /// bodies back, queue contacts. Called by the World.
    void step(float dt);
    /// Delivers the queued contacts to both sides (skipping shapes switched off since). Called by the World.
    void deliver_contacts();

    // used by Body and Collider
    struct Impl;
    Impl& impl() { return *impl_; }
    void on_body_created(Body& b);
    void on_body_destroyed(Body& b);
    void on_collider_created(Collider& c);
    void on_collider_destroyed(Collider& c);
    size_t body_count() const;

private:
    std::unique_ptr<Impl> impl_;
};

class Body final : public Component {
public:
    static constexpr int execution_order = -10000;  // bodies exist before anyone's hooks touch them
    BodyType type = BodyType::Dynamic;
    float gravity_scale = 1;
    /// kg; 0 lets the shapes' density decide.
    float mass = 1;
    bool fixed_rotation = true;
    bool bullet = false;
    float linear_damping = 0;

    void awake() override;
    void on_destroy() override;

    Vec2 velocity() const;
    void set_velocity(Vec2 v);
    float get_mass() const;
    /// A force for the next physics step only (continuous mode): Δv = F / m · dt.
    void add_force(Vec2 force);
    /// An instant change of momentum: Δv = J / m.
    void add_impulse(Vec2 impulse);
    void set_gravity_scale(float s);
    /// World position of the body as of the last physics step and the one before, for drawing interpolation.
    Vec2 previous_position() const { return previous_; }
    Vec2 current_position() const { return current_; }

    // internal
    void* handle = nullptr;  // b2Body*
    Vec3 synced_position{};
    uint64_t synced_at = 0;  ///< the transform clock when the body was last brought in line with its object
    Vec2 previous_{}, current_{};
    bool has_synced = false;
};

enum class ShapeKind { Box, Circle, Chain, Edge };

class Collider final : public Component {
public:
    static constexpr int execution_order = -9999;
    ShapeKind kind = ShapeKind::Box;
    Vec2 size{1, 1};           ///< box width and height (world units, before the object's scale)
    float radius = 0.5f;       ///< circle
    Vec2 offset{};             ///< centre relative to the object
    std::vector<Vec2> points;  ///< chain or edge points relative to the object
    bool loop = false;         ///< chain closes on itself
    bool is_trigger = false;
    float friction = 0.0f;
    float restitution = 0;
    float density = 1;

    static Collider& box(Object& o, Vec2 size, Vec2 offset = {}, bool trigger = false);
    static Collider& circle(Object& o, float radius, Vec2 offset = {}, bool trigger = false);
    /// A chain of edges; `loop` closes it (counter-clockwise points face outward, as floors do).
    static Collider& chain(Object& o, std::vector<Vec2> points, bool trigger = false, bool loop = false);

    void awake() override;
    void on_destroy() override;
    /// Switching a shape off takes effect at once: it reports nothing more and touches nothing.
    void set_shape_enabled(bool on);
    bool shape_enabled() const { return shape_enabled_; }

    /// The Body this shape belongs to (own object or nearest ancestor), or nullptr for a lone shape.
    Body* attached_body() const { return body_; }
    /// World-space bounds of the shape (for drawing and tests).
    Rect world_bounds() const;

    // internal
    void* fixture = nullptr;   // b2Fixture*
    void* own_body = nullptr;  // b2Body* for shapes with no Body above them
    Body* body_ = nullptr;
    Vec3 synced_position{};
    uint64_t synced_at = 0;  ///< the transform clock when the body was last brought in line with its object
    bool shape_enabled_ = true;
};

}  // namespace pd
