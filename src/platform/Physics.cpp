/*
 * Runs a Box2D world alongside the object tree and carries changes both ways. Bodies and colliders
 * create their Box2D counterparts when they wake and release them in on_destroy. A step first
 * pushes objects moved or switched by code into Box2D, then simulates, then writes the positions
 * of moving bodies back to their objects. Contacts that begin during the step are only queued;
 * deliver_contacts later calls the component hooks, which may then change the scene. Layers are
 * indices from 0 to 31 that select rows and bits of a collision matrix.
 */
#include "platform/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/World.h"

namespace pd {

namespace {
// Gives the Collider that on_collider_created stored in the fixture's user data.
Collider* collider_of(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
b2Vec2 to_b2(Vec2 v) { return {v.x, v.y}; }
}  // namespace

struct Physics::Impl final : public b2ContactListener, public b2ContactFilter {
    // Holds weak handles because an earlier hook can destroy a collider while its contact still
    // waits in the queue.
    struct Pending {
        Ref<Collider> a, b;
        bool trigger;
    };
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<std::string> layer_names{"Default"};
    uint32_t matrix[32];
    std::vector<Body*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Pending> queue;

    Impl() {
        // All bits set: each layer collides with each other one until set_layers_collide clears a
        // pair.
        for (auto& m : matrix) m = ~0u;
        // Box2D keeps these raw pointers, so the Impl must stay at one address; Physics holds it
        // through a unique_ptr.
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    void BeginContact(b2Contact* contact) override {
        Collider* a = collider_of(contact->GetFixtureA());
        Collider* b = collider_of(contact->GetFixtureB());
        if (!a || !b) return;
        // Box2D is locked during its step and bodies cannot be created or destroyed from this
        // callback, so the contact is queued. It counts as a trigger contact when either shape is
        // a sensor.
        queue.push_back({Ref<Collider>(a), Ref<Collider>(b),
                         contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()});
    }

    // Replaces Box2D's own category and mask filtering, so a pair is decided by the enabled and
    // active state of both sides and by the layer matrix.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider* a = collider_of(fa);
        Collider* b = collider_of(fb);
        if (!a || !b) return false;
        if (!a->shape_enabled() || !b->shape_enabled()) return false;
        if (a->object().destroying() || b->object().destroying()) return false;
        if (!a->object().active_in_hierarchy() || !b->object().active_in_hierarchy()) return false;
        // Clamped because a shift by 32 or more, or by a negative count, is undefined.
        const int la = std::clamp(a->object().layer(), 0, 31);
        const int lb = std::clamp(b->object().layer(), 0, 31);
        // Reading one direction is enough, because set_layers_collide writes both halves of the
        // matrix.
        return (matrix[la] >> lb) & 1u;
    }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;

// Looks a name up and registers it on first use, so indices follow the order in which names are
// first asked for. With all 32 taken, a new name gets 0, the index of "Default".
int Physics::layer(const std::string& name) {
    auto& names = impl_->layer_names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    if (names.size() >= 32) {
        log::error("physics: too many layers, \"" + name + "\" put on Default");
        return 0;
    }
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

const std::string& Physics::layer_name(int index) const {
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(impl_->layer_names.size())) return none;
    return impl_->layer_names[index];
}

// Registers unknown names as layer() does. With "Default" at 0 and another name at 3, the mask is
// 1 | 8 = 9.
uint32_t Physics::mask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* n : names) m |= 1u << layer(n);
    return m;
}

void Physics::set_layers_collide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int x, int y) {
        if (collide)
            impl_->matrix[x] |= 1u << y;
        else
            impl_->matrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

void Physics::set_gravity(Vec2 g) { impl_->world.SetGravity(to_b2(g)); }
Vec2 Physics::gravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

size_t Physics::body_count() const { return static_cast<size_t>(impl_->world.GetBodyCount()); }

// Finds the nearest enabled, active collider on the masked layers, triggers included. The
// direction may have any length but zero. The hit's fraction is a share of the distance: 0.25 on a
// ray of 8 units means 2 units away.
std::optional<RayHit> Physics::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layer_mask) {
    const float len = direction.length();
    if (len <= 0 || distance <= 0) return std::nullopt;
    const Vec2 d = direction * (1.0f / len);
    struct Callback final : b2RayCastCallback {
        uint32_t mask;
        std::optional<RayHit> hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider* c = collider_of(f);
            // Returning -1 makes Box2D ignore this fixture and carry on with the ray at its
            // current length.
            if (!c || !c->shape_enabled() || c->object().destroying() || !c->object().active_in_hierarchy()) return -1;
            const int layer = std::clamp(c->object().layer(), 0, 31);
            if (!((mask >> layer) & 1u)) return -1;
            hit = RayHit{c, &c->object(), {point.x, point.y}, {normal.x, normal.y}, fraction};
            // Box2D reports fixtures in no set order. Returning the fraction cuts the ray there,
            // so a later report can only be nearer and may overwrite the hit.
            return fraction;  // keep looking for something closer
        }
    } cb;
    cb.mask = layer_mask;
    const Vec2 end = origin + d * distance;
    impl_->world.RayCast(&cb, to_b2(origin), to_b2(end));
    return cb.hit;
}

namespace {
/// Brings a Box2D body in line with the object it follows: enabled with the object, and moved when
/// code moved the object (a block placed, an animation track, a teleport). True when it was moved.
bool follow_object(b2Body* b, const Object& o, Vec3& synced) {
    if (!b) return false;
    const bool active = o.active_in_hierarchy() && !o.destroying();
    // Done before the position test, so an object that was switched but not moved is still
    // handled.
    if (b->IsEnabled() != active) b->SetEnabled(active);
    const Vec3 p = o.position();
    // An exact comparison: synced must hold what position() last returned, or the body would be
    // teleported needlessly.
    if (p == synced) return false;
    b->SetTransform(to_b2(p.xy()), 0);
    synced = p;
    return true;
}
}  // namespace

void Physics::step(float dt) {
    auto& w = impl_->world;
    // only what code moved, switched or destroyed since the last step is brought in line: the rest
    // of the course stands where its bodies are
    const uint64_t now = Object::transform_clock();
    for (Body* body : impl_->bodies) {
        if (body->object().unchanged_since(body->synced_at)) continue;
        body->synced_at = now;
        if (follow_object(static_cast<b2Body*>(body->handle), body->object(), body->synced_position))
            body->previous_ = body->current_ = body->synced_position.xy();  // a teleport is not interpolated
    }
    for (Collider* c : impl_->colliders) {
        // A collider attached to a Body has no own_body and moves with that body, so it is skipped
        // here.
        if (!c->own_body || c->object().unchanged_since(c->synced_at)) continue;
        c->synced_at = now;
        follow_object(static_cast<b2Body*>(c->own_body), c->object(), c->synced_position);
    }
    // The last two arguments are the velocity and position iterations of the solver.
    w.Step(dt, 8, 3);
    for (Body* body : impl_->bodies) {
        auto* b = static_cast<b2Body*>(body->handle);
        // Static bodies are not moved by the simulation and disabled ones take no part in it, so
        // their objects keep their places.
        if (!b || body->type == BodyType::Static || !b->IsEnabled()) continue;
        const b2Vec2 bp = b->GetPosition();
        Object& o = body->object();
        // Starts from the object's position to keep its z, which Box2D does not know.
        Vec3 p = o.position();
        p.x = bp.x;
        p.y = bp.y;
        o.set_position(p);
        // Read back instead of copied from p: going through the parent's scale can round the
        // value, and follow_object compares exactly.
        body->synced_position = o.position();
        // (the body's own move is no move by code)
        body->synced_at = Object::transform_clock();
        body->previous_ = body->current_;
        body->current_ = {bp.x, bp.y};
    }
}

// Reports each queued pair twice, once from each side, to the components of the collider's object
// and then to those of its body's object if that is another one.
void Physics::deliver_contacts() {
    std::vector<Impl::Pending> queue;
    // Empties the shared queue before any hook runs, so the loop below works on a list that hooks
    // cannot change.
    queue.swap(impl_->queue);
    auto deliver = [](Collider* self, Collider* other, bool trigger) {
        Contact contact{Ref<Object>(&other->object()), other, self, trigger, other->object().name(),
                        other->object().tag()};
        auto call = [&](Object& target) {
            if (target.destroying() || !target.active_in_hierarchy()) return;
            // copy: a hook may add components
            std::vector<Component*> comps;
            for (auto& c : target.components()) comps.push_back(c.get());
            for (Component* c : comps) {
                // Checked again for each component, because an earlier hook may have disabled it
                // or destroyed the object.
                if (!c->enabled() || target.destroying()) continue;
                if (trigger)
                    c->on_trigger_enter(contact);
                else
                    c->on_collision_enter(contact);
            }
        };
        call(self->object());
        // A shape on a child object also reports to the object that carries the Body.
        if (Body* b = self->attached_body(); b && &b->object() != &self->object()) call(b->object());
    };
    for (auto& p : queue) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        // a shape switched off (or an object destroyed) by an earlier contact of this step reports nothing more
        auto usable = [](Collider* c) { return c && c->shape_enabled() && !c->object().destroying(); };
        if (!usable(a) || !usable(b)) continue;
        deliver(a, b, p.trigger);
        // Resolved again, because the hooks run for the first side may have destroyed or switched
        // off either collider.
        a = p.a.get();
        b = p.b.get();
        if (!usable(a) || !usable(b)) continue;
        deliver(b, a, p.trigger);
    }
}

void Physics::on_body_created(Body& body) {
    // A collider that wakes before its Body has already created it through on_collider_created; a
    // second Box2D body must not follow.
    if (body.handle) return;
    b2BodyDef def;
    def.type = body.type == BodyType::Static      ? b2_staticBody
               : body.type == BodyType::Kinematic ? b2_kinematicBody
                                                  : b2_dynamicBody;
    const Vec3 p = body.object().position();
    def.position = to_b2(p.xy());
    def.gravityScale = body.gravity_scale;
    def.fixedRotation = body.fixed_rotation;
    def.bullet = body.bullet;
    def.linearDamping = body.linear_damping;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    body.handle = impl_->world.CreateBody(&def);
    body.synced_position = p;
    // The transform clock is past 0 as soon as an object exists, so unchanged_since(0) is false.
    body.synced_at = 0;  // looked at in the next step whatever happens meanwhile
    body.previous_ = body.current_ = p.xy();
    impl_->bodies.push_back(&body);
}

void Physics::on_body_destroyed(Body& body) {
    auto* b = static_cast<b2Body*>(body.handle);
    if (!b) return;
    // shapes attached to it go with it
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (Collider* c = collider_of(f)) {
            // DestroyBody frees the fixtures too. Clearing both pointers keeps a later
            // on_collider_destroyed from using freed memory.
            c->fixture = nullptr;
            c->body_ = nullptr;
        }
    impl_->world.DestroyBody(b);
    body.handle = nullptr;
    impl_->bodies.erase(std::remove(impl_->bodies.begin(), impl_->bodies.end(), &body), impl_->bodies.end());
}

namespace {
// Overrides the mass Box2D derived from the densities and scales the rotational inertia with it:
// mass 2 and inertia 3 with a wanted mass of 6 give inertia 9. A mass of 0 or less leaves Box2D's
// values in place.
void apply_mass(Body& body) {
    auto* b = static_cast<b2Body*>(body.handle);
    if (!b || body.type != BodyType::Dynamic || body.mass <= 0) return;
    b2MassData md;
    b->GetMassData(&md);
    const float old = md.mass > 0 ? md.mass : 1;
    md.I = md.I * body.mass / old;
    md.mass = body.mass;
    b->SetMassData(&md);
}
}  // namespace

// Attaches the shape to the nearest Body on this object or above it, or else to a static body of
// its own. Shape and material settings are read here, so they must be filled in before the
// collider wakes.
void Physics::on_collider_created(Collider& c) {
    if (c.fixture) return;
    Object& o = c.object();
    Body* body = nullptr;
    for (Object* p = &o; p && !body; p = p->parent()) body = p->get_component<Body>();
    b2Body* b = nullptr;
    Vec2 rel{};
    if (body) {
        // The Body may not have woken yet, and the fixture needs its Box2D body now.
        on_body_created(*body);
        b = static_cast<b2Body*>(body->handle);
        // Fixture coordinates are relative to the body, so a shape on a child object is shifted by
        // its distance from the body's object.
        rel = o.position().xy() - body->object().position().xy();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = to_b2(o.position().xy());
        b = impl_->world.CreateBody(&def);
        c.own_body = b;
        c.synced_position = o.position();
        c.synced_at = 0;
    }
    c.body_ = body;
    const Vec3 s = o.lossy_scale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    b2FixtureDef fd;
    fd.isSensor = c.is_trigger;
    fd.friction = c.friction;
    fd.restitution = c.restitution;
    fd.density = c.density;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    b2PolygonShape poly;
    b2CircleShape circle;
    b2ChainShape chain;
    b2EdgeShape edge;
    // For a body at x 10, a collider object at x 12 with scale 2 and an offset of 0.5, rel is 2
    // and the centre is 3, which is 13 in the world.
    const Vec2 centre{rel.x + c.offset.x * sx, rel.y + c.offset.y * sy};
    auto point = [&](Vec2 p) { return b2Vec2(rel.x + p.x * sx, rel.y + p.y * sy); };
    switch (c.kind) {
        case ShapeKind::Box:
            // SetAsBox takes half sizes: size 1 at scale 3 gives 1.5. The lower limit keeps a flat
            // box from having no area.
            poly.SetAsBox(std::max(0.005f, c.size.x * sx * 0.5f), std::max(0.005f, c.size.y * sy * 0.5f), to_b2(centre),
                          0);
            fd.shape = &poly;
            break;
        case ShapeKind::Circle:
            circle.m_p = to_b2(centre);
            // A Box2D circle cannot become an ellipse, so the larger scale decides the radius.
            circle.m_radius = std::max(0.005f, c.radius * std::max(sx, sy));
            fd.shape = &circle;
            break;
        case ShapeKind::Chain:
        case ShapeKind::Edge: {
            std::vector<b2Vec2> pts;
            for (Vec2 p : c.points) {
                const b2Vec2 q = point(p);
                // Drops a point within two slops of the last one kept (the 4 is 2 squared),
                // because Box2D asserts on chain vertices that nearly coincide.
                if (!pts.empty() && b2DistanceSquared(pts.back(), q) <= b2_linearSlop * b2_linearSlop * 4) continue;
                pts.push_back(q);
            }
            // CreateLoop joins the last point to the first itself, so a repeated closing point is
            // removed.
            if (c.loop && pts.size() >= 2 &&
                b2DistanceSquared(pts.front(), pts.back()) <= b2_linearSlop * b2_linearSlop * 4)
                pts.pop_back();
            // Leaves the collider without a fixture. A static body made above stays in own_body
            // until on_collider_destroyed removes it.
            if (pts.size() < 2 || (c.loop && pts.size() < 3)) {
                log::error("physics: chain of \"" + o.name() + "\" has too few points");
                return;
            }
            // An edge uses just the first two points. A chain reduced to two points becomes an
            // edge as well, and so collides from both sides.
            if (c.kind == ShapeKind::Edge || pts.size() == 2) {
                edge.SetTwoSided(pts[0], pts[1]);
                fd.shape = &edge;
            } else if (c.loop) {
                chain.CreateLoop(pts.data(), static_cast<int32>(pts.size()));
                fd.shape = &chain;
            } else {
                // one-sided with its surface to the right of the point order; ghosts extend the ends
                const b2Vec2 first = pts.front() + (pts.front() - pts[1]);
                // Mirrors the neighbouring point across the end: a chain ending in x 2 and then 3
                // gets its ghost at 4, so the end segment continues straight.
                const b2Vec2 last = pts.back() + (pts.back() - pts[pts.size() - 2]);
                chain.CreateChain(pts.data(), static_cast<int32>(pts.size()), first, last);
                fd.shape = &chain;
            }
            break;
        }
    }
    // Box2D copies the shape, so the local shape objects may go out of scope afterwards.
    c.fixture = b->CreateFixture(&fd);
    // Needed after each new fixture, because Box2D recomputes the mass from the densities when one
    // with density is added.
    if (body) apply_mass(*body);
    impl_->colliders.push_back(&c);
}

void Physics::on_collider_destroyed(Collider& c) {
    impl_->colliders.erase(std::remove(impl_->colliders.begin(), impl_->colliders.end(), &c), impl_->colliders.end());
    // Destroying the collider's own body frees its fixture too, so the fixture must not be
    // destroyed separately.
    if (c.own_body) {
        impl_->world.DestroyBody(static_cast<b2Body*>(c.own_body));
        c.own_body = nullptr;
        c.fixture = nullptr;
        return;
    }
    // If the Body went first, on_body_destroyed has cleared these pointers and nothing is left to
    // free.
    if (c.fixture && c.body_ && c.body_->handle) {
        static_cast<b2Body*>(c.body_->handle)->DestroyFixture(static_cast<b2Fixture*>(c.fixture));
    }
    c.fixture = nullptr;
}

// ---- Body ------------------------------------------------------------------------------

void Body::awake() { world().physics().on_body_created(*this); }

void Body::on_destroy() { world().physics().on_body_destroyed(*this); }

Vec2 Body::velocity() const {
    auto* b = static_cast<b2Body*>(handle);
    if (!b) return {};
    const b2Vec2 v = b->GetLinearVelocity();
    return {v.x, v.y};
}

void Body::set_velocity(Vec2 v) {
    if (auto* b = static_cast<b2Body*>(handle)) b->SetLinearVelocity(to_b2(v));
}

float Body::get_mass() const {
    auto* b = static_cast<b2Body*>(handle);
    return b ? b->GetMass() : 0;
}

void Body::add_force(Vec2 force) {
    // The final true wakes a sleeping body, which would otherwise ignore the force.
    if (auto* b = static_cast<b2Body*>(handle)) b->ApplyForceToCenter(to_b2(force), true);
}

void Body::add_impulse(Vec2 impulse) {
    // Changes the velocity at once instead of over the step: an impulse of 6 on a mass of 2 adds
    // 3.
    if (auto* b = static_cast<b2Body*>(handle)) b->ApplyLinearImpulseToCenter(to_b2(impulse), true);
}

void Body::set_gravity_scale(float s) {
    // Stored even without a Box2D body, so that on_body_created applies it later.
    gravity_scale = s;
    if (auto* b = static_cast<b2Body*>(handle)) b->SetGravityScale(s);
}

// ---- Collider --------------------------------------------------------------------------

namespace {
/// Adds a shape whose settings are filled in before it wakes (and creates its fixture).
template <class Setup>
Collider& add_shape(Object& o, ShapeKind kind, bool trigger, Setup setup) {
    // The batch must stay open until setup has run, because waking reads the kind, sizes and
    // points to build the fixture.
    o.world().begin_batch();
    auto& c = o.add_component<Collider>();
    c.kind = kind;
    c.is_trigger = trigger;
    setup(c);
    o.world().end_batch();
    return c;
}
}  // namespace

Collider& Collider::box(Object& o, Vec2 size, Vec2 offset, bool trigger) {
    return add_shape(o, ShapeKind::Box, trigger, [&](Collider& c) {
        c.size = size;
        c.offset = offset;
    });
}

Collider& Collider::circle(Object& o, float radius, Vec2 offset, bool trigger) {
    return add_shape(o, ShapeKind::Circle, trigger, [&](Collider& c) {
        c.radius = radius;
        c.offset = offset;
    });
}

// Points are in the object's local space. Their order matters for an open chain of three or more,
// which is solid from one side.
Collider& Collider::chain(Object& o, std::vector<Vec2> points, bool trigger, bool loop) {
    return add_shape(o, ShapeKind::Chain, trigger, [&](Collider& c) {
        c.points = std::move(points);
        c.loop = loop;
    });
}

void Collider::awake() { world().physics().on_collider_created(*this); }

void Collider::on_destroy() { world().physics().on_collider_destroyed(*this); }

void Collider::set_shape_enabled(bool on) {
    if (shape_enabled_ == on) return;
    shape_enabled_ = on;
    // Makes Box2D ask ShouldCollide again for existing contacts and look for new pairs; without
    // it, a shape already touching another would keep its contact.
    if (auto* f = static_cast<b2Fixture*>(fixture)) f->Refilter();
}

// Works from the settings, not the fixture, so it also answers while the shape is switched off. A
// box of width 2 at scale 3 with no offset, on an object at x 10, spans 7 to 13.
Rect Collider::world_bounds() const {
    const Vec3 p = object().position();
    const Vec3 s = object().lossy_scale();
    switch (kind) {
        case ShapeKind::Box: {
            const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
            return {p.x + offset.x * s.x - w / 2, p.y + offset.y * s.y - h / 2, w, h};
        }
        case ShapeKind::Circle: {
            const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
            return {p.x + offset.x * s.x - r, p.y + offset.y * s.y - r, 2 * r, 2 * r};
        }
        default: {
            if (points.empty()) return {p.x, p.y, 0, 0};
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (Vec2 q : points) {
                // Scaled before comparing, because a negative scale swaps the smallest and largest
                // point.
                x0 = std::min(x0, q.x * s.x);
                x1 = std::max(x1, q.x * s.x);
                y0 = std::min(y0, q.y * s.y);
                y1 = std::max(y1, q.y * s.y);
            }
            return {p.x + x0, p.y + y0, x1 - x0, y1 - y0};
        }
    }
}

}  // namespace pd
