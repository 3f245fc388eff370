/*
 * Turns a parsed Tiled map into a prefab whose function creates one course block under a given
 * root. Each call runs a fresh Build, which first gathers the visible floor pieces, because
 * outlines can only be merged once all are known, and then dispatches the other objects by type.
 * Floor shapes go through floor_chains to become colliders, while their bounding boxes decide the
 * ground pictures. The other kinds share helpers for child objects, sprites and trigger boxes. The
 * loader at the end lists a stage's map files and builds its prefabs in number order.
 */
#include "scenes/CourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/Stages.h"
#include "platform/Animation.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"

using pd::Vec2;

namespace {

// ---- floor geometry --------------------------------------------------------------------

constexpr float kEps = 1e-3f;

// Compares each axis with a tolerance of 0.001 units, so corners that two map objects place on the
// same spot still match after float rounding.
bool near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps; }
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Shoelace sum, with the last edge wrapping back to the first point. It is positive for a
// counter-clockwise loop and negative for a clockwise one: (0,0), (2,0), (2,1), (0,1) gives 2.
// floor_chains takes the winding from the sign and drops polygons whose size is near zero.
float signed_area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

/// Whether q lies on segment ab, strictly between its ends.
bool inside_segment(Vec2 q, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len = ab.length();
    // A segment without length would divide by zero below, and a point at either end is already a
    // vertex.
    if (len < kEps || near(q, a) || near(q, b)) return false;
    // The cross product divided by the length is q's distance from the infinite line through a and
    // b.
    if (std::fabs(cross(ab, q - a)) / len > kEps) return false;
    const float t = dot(q - a, ab) / (len * len);
    return t > 0 && t < 1;
}

/// Drops repeated points, back-and-forth spikes and points in the middle of straight runs.
void clean(std::vector<Vec2>& p) {
    // Removing one point can make its neighbours repeat or line up, so each removal restarts the
    // scan, until a full pass removes nothing. Fewer than three points may be left, which the
    // caller has to check.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const size_t n = p.size();
            const Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
            if (near(cur, next)) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
            const Vec2 d1 = cur - prev, d2 = next - cur;
            const float l1 = d1.length(), l2 = d2.length();
            if (l1 < kEps || l2 < kEps) continue;
            // Dividing by both lengths leaves the sine of the turn, so the test does not depend on
            // how long the edges are. The sine is near zero both straight on and at a full
            // reversal, so one test catches both cases.
            if (std::fabs(cross(d1, d2)) / (l1 * l2) < kEps) {
                // straight on: drop the middle point; turning back: a spike, drop the tip
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
}

/// Puts every vertex of `other` that lies inside an edge of `p` into that edge, so edges shared
/// only in part become whole shared edges.
bool split_edges(std::vector<Vec2>& p, const std::vector<Vec2>& other) {
    bool any = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        for (Vec2 q : other)
            if (inside_segment(q, a, b)) {
                p.insert(p.begin() + static_cast<long>(i + 1), q);
                any = true;
                break;  // the shortened edge a..q is looked at next
            }
    }
    return any;
}

/// Joins q into p over one edge that p runs a->b and q runs b->a; false when they share none.
bool join(std::vector<Vec2>& p, const std::vector<Vec2>& q) {
    const size_t np = p.size(), nq = q.size();
    for (size_t i = 0; i < np; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % np];
        for (size_t j = 0; j < nq; ++j) {
            // Both loops run counter-clockwise, so they pass a shared edge in opposite directions.
            // Only whole edges match, which is why split_edges has to come first.
            if (!near(q[j], b) || !near(q[(j + 1) % nq], a)) continue;
            // Example: p is (0,-6), (10,-6), (10,-5), (10,-3), (0,-3) and q is (10,-5), (20,-5),
            // (20,-3), (10,-3). The shared edge has a = (10,-5) and b = (10,-3). The result starts
            // at b, goes round p to a, then takes (20,-5) and (20,-3) from q.
            std::vector<Vec2> out;
            for (size_t k = 0; k < np; ++k) out.push_back(p[(i + 1 + k) % np]);  // b .. a
            for (size_t k = 2; k < nq; ++k) out.push_back(q[(j + k) % nq]);      // after a .. before b
            // An end of the removed edge may now lie in a straight run, as (10,-3) does in the
            // example, and further shared edges next to it remain as spikes.
            clean(out);
            p = std::move(out);
            return true;
        }
    }
    return false;
}

// Both ends must lie on the same side of the block, so a surface running from x = 0 to x = 53 is
// kept although each of its ends touches a boundary.
bool on_block_end(Vec2 a, Vec2 b, float width) {
    auto at = [](float x, float edge) { return std::fabs(x - edge) < kEps; };
    return (at(a.x, 0) && at(b.x, 0)) || (at(a.x, width) && at(b.x, width));
}

}  // namespace

std::vector<FloorChain> floor_chains(std::vector<std::vector<Vec2>> polygons, float block_width) {
    std::vector<std::vector<Vec2>> loops;
    for (auto& p : polygons) {
        clean(p);
        // Lines and slivers enclose no ground. The reversal after this matters to join, which
        // finds a shared edge only when the two loops run it in opposite directions.
        if (p.size() < 3 || std::fabs(signed_area(p)) < kEps) continue;
        if (signed_area(p) < 0) std::reverse(p.begin(), p.end());
        loops.push_back(std::move(p));
    }
    // merge touching loops until none touch
    for (bool merged = true; merged;) {
        // A merge removes one loop and changes another, so the scan starts over after each. Every
        // merge lowers the number of loops by one, so this ends.
        merged = false;
        for (size_t i = 0; i < loops.size() && !merged; ++i)
            for (size_t j = 0; j < loops.size() && !merged; ++j) {
                if (i == j) continue;
                // Each loop takes in the other's corners. If one has a side from (10,-6) to
                // (10,-3) and the other a side from (10,-3) to (10,-5), the first gains a vertex
                // at (10,-5) and its upper part becomes a whole shared edge.
                split_edges(loops[i], loops[j]);
                split_edges(loops[j], loops[i]);
                if (join(loops[i], loops[j])) {
                    loops.erase(loops.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
    }
    std::vector<FloorChain> out;
    for (auto& l : loops) {
        // Takes out the points that were put into edges but led to no join.
        clean(l);
        const size_t n = l.size();
        // The value n means that no edge lies on a block end; such a loop, a floating platform for
        // example, stays closed.
        size_t first_cut = n;
        for (size_t k = 0; k < n && first_cut == n; ++k)
            if (on_block_end(l[k], l[(k + 1) % n], block_width)) first_cut = k;
        if (first_cut == n) {
            out.push_back({l, true});
            continue;
        }
        // walk once round from the end of the first cut edge, splitting at every cut edge
        std::vector<Vec2> chain;
        // Starting just after a cut edge keeps the wrap-around from splitting a chain, and the
        // last step meets that cut edge again and ends the chain. A slab (0,-6), (53,-6),
        // (53,-3.6), (0,-3.6) in a block 53 wide is first cut at its right side; the walk gives
        // the top, from x = 53 to 0, then the bottom, from 0 to 53.
        for (size_t s = 1; s <= n; ++s) {
            const size_t k = (first_cut + s) % n;
            const Vec2 a = l[k], b = l[(k + 1) % n];
            if (chain.empty()) chain.push_back(a);
            if (on_block_end(a, b, block_width)) {
                // Two cut edges in a row leave only the starting point, which is no surface.
                if (chain.size() >= 2) out.push_back({chain, false});
                chain.clear();
            } else {
                chain.push_back(b);
            }
        }
        if (chain.size() >= 2) out.push_back({chain, false});
    }
    // the engine treats a two-point chain as a bare edge with no neighbours; a middle point keeps
    // the chain's ends smooth against the next block
    for (auto& c : out)
        if (!c.loop && c.points.size() == 2) c.points.insert(c.points.begin() + 1, (c.points[0] + c.points[1]) * 0.5f);
    return out;
}

namespace {

// ---- building --------------------------------------------------------------------------

struct Build {
    // The map, hooks and root are borrowed, so a Build must not outlive the call that made it. It
    // serves one block, so has_mover starts false for each copy.
    const pd::TiledMap& map;
    std::string art;  // the stage's pictures folder under art/
    const CourseHooks& hooks;
    pd::Object& root;
    bool has_mover = false;

    void warn(const pd::TiledObject& o, const std::string& what) const {
        pd::log::warning("course: " + map.source + ": object " + std::to_string(o.id) + " (" + o.type + "): " + what);
    }
    void error(const pd::TiledObject& o, const std::string& what) const {
        pd::log::error("course: " + map.source + ": object " + std::to_string(o.id) + " (" + o.type + "): " + what);
    }

    pd::Object& child(const std::string& name, Vec2 at, pd::Object* parent = nullptr) {
        pd::Object& o = root.world().create(name, parent ? parent : &root);
        o.set_local_position({at.x, at.y, 0});
        return o;
    }
    // The pivot is the point of the picture that sits at the object's position, as a fraction of
    // its size: {0.5, 0} stands it on its bottom centre and {0.5, 1} hangs it from its top centre.
    // Callers set tiling and mirroring through the returned reference.
    static pd::SpriteRenderer& sprite(pd::Object& o, const std::string& picture, Vec2 size, Vec2 pivot, int order,
                                      int layer = pd::kLayerCourse) {
        auto& s = o.add_component<pd::SpriteRenderer>();
        s.picture = picture;
        s.size = size;
        s.pivot = pivot;
        s.order = order;
        s.sorting_layer = layer;
        return s;
    }
    static pd::Collider& trigger_box(pd::Object& o, Vec2 size, Vec2 offset = {}) {
        auto& c = o.add_component<pd::Collider>();
        c.kind = pd::ShapeKind::Box;
        c.size = size;
        c.offset = offset;
        c.is_trigger = true;
        return c;
    }
    std::string name_of(const pd::TiledObject& o, const std::string& fallback) const {
        return o.name.empty() ? fallback : o.name;
    }
    /// The box an object stands in: its rectangle, or a default size standing on a point.
    static pd::Rect box_of(const pd::TiledObject& o, Vec2 default_size) {
        if (o.shape == pd::TiledShape::Point) {
            // The point is the bottom centre: at (10, -3.6) a default of 0.8 x 0.8 gives a box
            // starting at x = 9.6, y = -3.6.
            const Vec2 p = o.points.front();
            return {p.x - default_size.x / 2, p.y, default_size.x, default_size.y};
        }
        return o.bounds;
    }
    std::string stage_art(const std::string& file) const { return art + "/" + file; }

    // -- floors
    void floors(const std::vector<const pd::TiledObject*>& pieces) {
        std::vector<std::vector<Vec2>> polygons;
        for (const auto* o : pieces) {
            if (o->shape == pd::TiledShape::Polygon) {
                polygons.push_back(o->points);
            } else if (o->shape == pd::TiledShape::Rectangle && o->bounds.w > 0 && o->bounds.h > 0) {
                const pd::Rect r = o->bounds;
                polygons.push_back({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
            } else {
                error(*o, "a floor must be a polygon or a rectangle");
            }
        }
        const int floor_layer = root.world().physics().layer("Floor");
        // Colliders follow the merged outlines, not the single pieces, so there is no inner wall
        // where two pieces touch. The points are already block-local, which is why each floor
        // object sits at the root's origin.
        for (auto& c : floor_chains(polygons, map.width)) {
            pd::Object& f = child("floor", {0, 0});
            f.set_tag("Floor");
            f.set_layer(floor_layer);
            auto& col = f.add_component<pd::Collider>();
            col.kind = pd::ShapeKind::Chain;
            col.points = std::move(c.points);
            col.loop = c.loop;
        }
        // pictures per piece: tiled ground hanging from its top, capped where nothing continues it
        for (const auto* o : pieces) {
            const pd::Rect r = o->bounds;
            if (r.w <= 0 || r.h <= 0) continue;
            const float top = r.y + r.h;
            // At most the top 3 units are drawn by this picture. A piece at least that deep gets a
            // mirrored strip of 6 more units below it; a shallower one ends at its own bottom.
            const float h = std::min(r.h, course_layout::kGroundArtHeight);
            const std::string picture = o->properties.string_or("picture", stage_art("ground.svg"));
            const float tile =
                static_cast<float>(o->properties.number_or("tile_width", course_layout::kGroundTileWidth));
            const bool deep = h >= course_layout::kGroundArtHeight - kEps;
            const float bottom = top - h, dh = course_layout::kGroundDeepHeight;
            pd::Object& g = child("ground", {r.x + r.w / 2, top});
            sprite(g, picture, {r.w, h}, {0.5f, 1}, 0).tile = {tile, 0};
            if (deep) {
                pd::Object& d = child("ground_deep", {r.x + r.w / 2, bottom});
                auto& s = sprite(d, picture, {r.w, dh}, {0.5f, 1}, 0);
                s.tile = {tile, 0};
                s.flip_y = true;
            }
            if (!o->properties.bool_or("edges", true)) continue;
            // Half the piece's width at most, so the two edges of a narrow piece do not overlap:
            // one 0.6 wide gets edges of 0.3.
            const float ew = std::min(course_layout::kGroundEdgeWidth, r.w / 2);
            for (const bool right : {false, true}) {
                if (continued(*o, pieces, right)) continue;
                const std::string name = right ? "ground_edge_right" : "ground_edge_left";
                const float x = right ? r.x + r.w : r.x;
                // The pivot is the outer upper corner, so the edge picture lies within the piece
                // instead of sticking out past its side.
                const pd::Vec2 pivot{right ? 1.0f : 0.0f, 1};
                pd::Object& e = child(name, {x, top});
                sprite(e, stage_art(name + ".svg"), {ew, h}, pivot, 1);
                if (!deep) continue;
                pd::Object& ed = child(name + "_deep", {x, bottom});
                sprite(ed, stage_art(name + ".svg"), {ew, dh}, pivot, 1).flip_y = true;
            }
        }
    }
    /// Whether the ground goes on past this side of the piece: the block's end or another piece touching it.
    bool continued(const pd::TiledObject& o, const std::vector<const pd::TiledObject*>& pieces, bool right) const {
        const pd::Rect r = o.bounds;
        const float x = right ? r.x + r.w : r.x;
        if (std::fabs(x - (right ? map.width : 0.0f)) < kEps) return true;
        for (const auto* other : pieces) {
            if (other == &o) continue;
            const pd::Rect q = other->bounds;
            // The facing sides must meet and the two height ranges must overlap; touching at a
            // corner alone is not enough, as the comparisons are strict. Polygons are judged by
            // their bounding boxes too.
            const float ox = right ? q.x : q.x + q.w;
            if (std::fabs(ox - x) < kEps && q.y < r.y + r.h && r.y < q.y + q.h) return true;
        }
        return false;
    }

    // -- single kinds
    void coin_at(Vec2 at) {
        pd::Object& c = child("coin", at);
        c.set_tag("Coin");
        auto& col = c.add_component<pd::Collider>();
        col.kind = pd::ShapeKind::Circle;
        col.radius = course_layout::kCoinRadius;
        col.is_trigger = true;
        const float d = course_layout::kCoinRadius * 2;
        sprite(c, "run/coin.svg", {d, d}, {0.5f, 0.5f}, 5);
    }
    void coins(const pd::TiledObject& o) {
        if (o.shape != pd::TiledShape::Polyline) {
            coin_at(o.centre());
            return;
        }
        // a line of coins along the polyline, one every `spacing` units, both ends included
        const float spacing = std::max(0.3f, static_cast<float>(o.properties.number_or("spacing", 1.0)));
        coin_at(o.points.front());
        // Distance walked since the last coin, kept across corners so that the spacing stays even.
        // With spacing 1 and two segments of 1.5, the first places a coin at 1 and leaves 0.5; the
        // second then places coins at 0.5 and at its end, 1.5.
        float carried = 0;
        for (size_t i = 1; i < o.points.size(); ++i) {
            const Vec2 a = o.points[i - 1], b = o.points[i];
            const float len = (b - a).length();
            float t = spacing - carried;
            for (; t <= len + kEps; t += spacing) coin_at(a + (b - a) * (t / std::max(len, kEps)));
            // The loop leaves t one step too far, so t - spacing is the last coin's place on this
            // segment. If the segment got no coin, that equals -carried and its whole length is
            // added.
            carried = len - (t - spacing);
        }
        if (carried > spacing * 0.5f) coin_at(o.points.back());
    }

    void food(const pd::TiledObject& o) {
        std::string kind = o.properties.string_or("kind", "bone");
        // The kind becomes part of the picture's file name, so an unknown one is replaced before
        // it is used.
        if (kind != "bone" && kind != "meat" && kind != "apple") {
            warn(o, "unknown food kind \"" + kind + "\", a bone is used");
            kind = "bone";
        }
        const pd::Rect r = box_of(o, {0.8f, 0.8f});
        pd::Object& f = child(name_of(o, "food_" + kind), {r.x + r.w / 2, r.y + r.h / 2});
        f.set_tag("Food");
        trigger_box(f, {r.w, r.h});
        sprite(f, "run/food_" + kind + ".svg", {r.w, r.h}, {0.5f, 0.5f}, 5);
        if (hooks.on_food) hooks.on_food(f);
    }

    void obstacle(const pd::TiledObject& o) {
        std::string kind = o.properties.string_or("kind", "cone");
        Vec2 size{0.8f, 1.0f};
        if (kind == "cone")
            size = {0.7f, 0.9f};
        else if (kind == "hydrant")
            size = {0.7f, 1.0f};
        else if (kind == "crate")
            size = {1.0f, 1.0f};
        else if (kind == "puddle")
            size = {1.4f, 0.25f};
        else {
            warn(o, "unknown obstacle kind \"" + kind + "\", a cone is used");
            kind = "cone";
            size = {0.7f, 0.9f};
        }
        const pd::Rect r = box_of(o, size);
        // the object stands at its bottom centre; the hurting box is a little inside the picture
        pd::Object& ob = child(name_of(o, kind), {r.x + r.w / 2, r.y});
        ob.set_tag("Obstacle");
        // A cone of 0.7 x 0.9 is hit within 0.56 x 0.81. Raising the box by half its own height
        // keeps its bottom on the ground.
        const Vec2 hit{r.w * 0.8f, r.h * 0.9f};
        trigger_box(ob, hit, {0, hit.y / 2});
        sprite(ob, o.properties.string_or("picture", "run/" + kind + ".svg"), {r.w, r.h}, {0.5f, 0}, 5);
    }

    /// Keyframes along the path polyline, shifted so that it starts at `start`, at even speed.
    std::vector<pd::Keyframe> track(const pd::TiledObject& o, Vec2 start) {
        const int64_t path_id = o.properties.int_or("path", 0);
        const pd::TiledObject* path = map.find(static_cast<int>(path_id));
        if (!path || path->points.size() < 2 ||
            (path->shape != pd::TiledShape::Polyline && path->shape != pd::TiledShape::Polygon)) {
            error(o, "its \"path\" is not the id of a polyline; it stays where it is");
            return {};
        }
        float total = 0;
        for (size_t i = 1; i < path->points.size(); ++i) total += (path->points[i] - path->points[i - 1]).length();
        float duration = static_cast<float>(o.properties.number_or("duration", total / 5.0));
        if (duration <= 0) {
            warn(o, "\"duration\" is not positive; 5 units per second is used");
            duration = total / 5.0f;
        }
        std::vector<pd::Keyframe> keys;
        float run = 0;
        for (size_t i = 0; i < path->points.size(); ++i) {
            if (i > 0) run += (path->points[i] - path->points[i - 1]).length();
            const Vec2 p = start + (path->points[i] - path->points.front());
            // Time follows the distance run, not the number of points. Segments of 3 and 4 units
            // without a given duration take 1.4 seconds, with keys at 0, 0.6 and 1.4. When all
            // points coincide, total is zero and the test avoids dividing by it.
            keys.push_back({total > 0 ? duration * run / total : 0, {p.x, p.y, 0}});
        }
        return keys;
    }

    // Called before the object is created, so a refused one leaves nothing behind. The first
    // visible vehicle or animal in map order wins.
    bool claim_mover(const pd::TiledObject& o) {
        if (has_mover) {
            error(o, "a block holds one moving object; this one is left out");
            return false;
        }
        has_mover = true;
        return true;
    }

    void vehicle(const pd::TiledObject& o) {
        std::string kind = o.properties.string_or("kind", "car");
        CourseMoveKind move = CourseMoveKind::car;
        Vec2 size{2.6f, 1.1f};
        std::string picture;
        if (kind == "car") {
            picture = o.properties.string_or("color", "red") == "blue" ? "run/car_blue.svg" : "run/car_red.svg";
        } else if (kind == "truck") {
            move = CourseMoveKind::truck;
            size = {3.6f, 1.6f};
            picture = "run/truck.svg";
        } else if (kind == "train") {
            move = CourseMoveKind::train;
            size = {4.0f, 1.6f};
            picture = "run/train.svg";
        } else {
            warn(o, "unknown vehicle kind \"" + kind + "\", a car is used");
            kind = "car";
            picture = "run/car_red.svg";
        }
        if (!claim_mover(o)) return;
        const pd::Rect r = box_of(o, size);
        const Vec2 start{r.x + r.w / 2, r.y};
        pd::Object& v = child(name_of(o, kind), start);
        v.set_tag("Obstacle");
        auto& s = sprite(v, o.properties.string_or("picture", picture), {r.w, r.h}, {0.5f, 0}, 6);
        s.flip_x = o.properties.bool_or("flip", false);
        const int cars = static_cast<int>(std::clamp<int64_t>(o.properties.int_or("cars", 0), 0, 8));
        // train cars trail behind the engine (to its right, as it comes toward the dog)
        for (int i = 0; i < cars; ++i) {
            // Being children of the engine, the cars follow it along the track; each stands one
            // engine width further right.
            pd::Object& car = child("train_car", {r.w * static_cast<float>(i + 1), 0}, &v);
            auto& cs = sprite(car, "run/train_car.svg", {r.w, r.h}, {0.5f, 0}, 6);
            cs.flip_x = s.flip_x;
        }
        // One trigger covers the engine and its cars. A train 4 wide with two cars is 12 long: the
        // box is 11.4 wide and centred 4 to the right of the engine, so it spans -1.7 to 9.7 while
        // the pictures span -2 to 10.
        const float length = r.w * static_cast<float>(cars + 1);
        const Vec2 hit{length - r.w * 0.15f, r.h * 0.85f};
        trigger_box(v, hit, {(length - r.w) / 2, hit.y / 2});
        auto& anim = v.add_component<pd::Animator>();
        anim.track = track(o, start);
        anim.speed = 0;
        anim.target = &s;
        // Called last, so the hook finds the cars, the trigger and the track in place.
        if (hooks.on_moving_object) hooks.on_moving_object(root, v, static_cast<int>(move));
    }

    void animal(const pd::TiledObject& o) {
        const std::string kind = o.properties.string_or("kind", "mouse");
        if (kind != "mouse") warn(o, "unknown animal kind \"" + kind + "\", a mouse is used");
        if (!claim_mover(o)) return;
        const pd::Rect r = box_of(o, {0.9f, 0.55f});
        const Vec2 start{r.x + r.w / 2, r.y};
        pd::Object& a = child(name_of(o, "mouse"), start);
        a.set_tag("Animal");
        trigger_box(a, {r.w * 0.8f, r.h * 0.9f}, {0, r.h * 0.45f});
        // The picture has a child object of its own, while the tag, the trigger and the Animator
        // stay on the parent that moves. The Animator reaches the picture through its target.
        pd::Object& look = child("1", {0, 0}, &a);
        auto& s = sprite(look, "run/mouse_0.svg", {r.w, r.h}, {0.5f, 0}, 6);
        s.flip_x = o.properties.bool_or("flip", false);
        auto& anim = a.add_component<pd::Animator>();
        anim.target = &s;
        anim.states.push_back({"run", {}, {"run/mouse_0.svg", "run/mouse_1.svg"}, 8, true});
        anim.track = track(o, start);
        anim.speed = 0;
        if (hooks.on_animal) hooks.on_animal(look, a);
        if (hooks.on_moving_object) hooks.on_moving_object(root, a, static_cast<int>(CourseMoveKind::animal));
    }

    /// A sensor standing on the rectangle's bottom and reaching to the map's top, so that a dog
    /// jumping over the flag still passes through it.
    void end_sensor(const pd::TiledObject& o, const std::string& name, const std::string& picture) {
        const pd::Rect r = box_of(o, {1.0f, 3.0f});
        pd::Object& e = child(name, {r.x + r.w / 2, r.y});
        const float top = pd::kTiledBottomY + map.height;
        // A rectangle that already reaches above the map keeps its height. Only the trigger is
        // stretched; the picture keeps the size of the box.
        const float h = std::max(r.h, top - r.y);
        trigger_box(e, {std::max(r.w, 0.5f), h}, {0, h / 2});
        if (!picture.empty()) sprite(e, picture, {r.w, r.h}, {0.5f, 0}, 4);
    }

    void basement(const pd::TiledObject& o) {
        // A basement has no default size, so a bare point cannot stand for one as it can for the
        // other kinds.
        if (o.shape != pd::TiledShape::Rectangle || o.bounds.w <= 0 || o.bounds.h <= 0) {
            error(o, "a basement must be a rectangle");
            return;
        }
        pd::Object& b = child("basement", o.centre());
        trigger_box(b, {o.bounds.w, o.bounds.h});
    }

    void decor(const pd::TiledObject& o) {
        const std::string picture = o.properties.string_or("picture", "");
        if (picture.empty()) {
            warn(o, "decor without a \"picture\" left out");
            return;
        }
        const pd::Rect r = box_of(o, {1, 1});
        pd::Object& d = child(name_of(o, "decor"), {r.x + r.w / 2, r.y});
        // The default order is below the ground's 0, so decor is drawn behind the ground unless
        // the map sets another.
        auto& s = sprite(d, picture, {r.w, r.h}, {0.5f, 0}, static_cast<int>(o.properties.int_or("order", -5)));
        s.flip_x = o.properties.bool_or("flip", false);
    }

    void run() {
        std::vector<const pd::TiledObject*> floor_pieces;
        std::vector<int> path_ids;
        // Ids are gathered from the whole map first, because a path may come before or after the
        // object that follows it. They only keep such a path from being reported as an unknown
        // type.
        for (const auto& o : map.objects)
            if (o.properties.has("path")) path_ids.push_back(static_cast<int>(o.properties.int_or("path", 0)));
        for (const auto& o : map.objects)
            if (o.visible && o.type == "floor") floor_pieces.push_back(&o);
        floors(floor_pieces);
        bool has_begin = false;
        for (const auto& o : map.objects) {
            if (!o.visible) continue;
            const std::string& t = o.type;
            if (t == "floor") continue;
            if (t == "basement")
                basement(o);
            else if (t == "coin")
                coins(o);
            else if (t == "food")
                food(o);
            else if (t == "obstacle")
                obstacle(o);
            else if (t == "vehicle")
                vehicle(o);
            else if (t == "animal")
                animal(o);
            else if (t == "end_flag")
                end_sensor(o, "end_flag", "run/end_flag.svg");
            else if (t == "end_destroy")
                end_sensor(o, "end_destroy", "");
            else if (t == "decor")
                decor(o);
            else if (t == "begin") {
                if (has_begin) {
                    warn(o, "a second \"begin\" marker left out");
                    continue;
                }
                has_begin = true;
                child("begin", o.shape == pd::TiledShape::Point ? o.points.front() : o.centre());
            } else if (t == "path" || std::find(path_ids.begin(), path_ids.end(), o.id) != path_ids.end()) {
                // Reached only when no buildable type matched, so a coin line that also serves as
                // a path still gets its coins.
                continue;
            } else {
                warn(o, "unknown object type left out");
            }
        }
        if (!has_begin) {
            // A hidden marker counts as missing too. A map without a width falls back on the
            // standard block, which puts the marker at x = 53 - 6 = 47.
            const float width = map.width > 0 ? map.width : course_layout::kBlockWidth;
            pd::log::error("course: " + map.source + ": no \"begin\" marker; one is put near the block's end");
            child("begin", {width - 6, course_layout::kFloorTop});
        }
    }
};

}  // namespace

pd::Prefab build_course_prefab(const pd::TiledMap& map, int stage, const CourseHooks& hooks, const std::string& name) {
    // The prefab can be used after the caller's map is gone, so it owns a copy, which copies of
    // the prefab share.
    auto shared = std::make_shared<const pd::TiledMap>(map);
    // a number the stage table does not know builds with the first stage's pictures
    const std::string art = stages::find_or_first(stage).art;
    return pd::Prefab{name, [shared, art, hooks](pd::Object& root) {
                          pd::World& world = root.world();
                          world.begin_batch();
                          Build{*shared, art, hooks, root}.run();
                          world.end_batch();
                      }};
}

StageCourses load_stage_courses(int stage, const CourseHooks& hooks) {
    namespace fs = std::filesystem;
    const stages::Stage& s = stages::find_or_first(stage);
    // The table's number, not the one asked for, so the pictures match the folder the maps are
    // read from even when the stage is unknown.
    const int st = s.number;
    const fs::path dir = fs::path(pd::assets_dir()) / s.course;
    StageCourses out;
    out.start = build_course_prefab(pd::load_tiled_map((dir / "start.json").string()), st, hooks, "start");
    out.end = build_course_prefab(pd::load_tiled_map((dir / "end.json").string()), st, hooks, "end");
    std::vector<std::pair<long, fs::path>> found;
    std::error_code ec;
    // With ec passed in, a failure is reported there instead of thrown. An error part way ends the
    // loop, and the blocks found so far are still used.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.rfind("block_", 0) != 0 || it->path().extension() != ".json") continue;
        // Cuts off the 6 characters of "block_" and the 5 of ".json": block_12.json leaves "12".
        const std::string number = file.substr(6, file.size() - 6 - 5);
        char* stop = nullptr;
        const long n = std::strtol(number.c_str(), &stop, 10);
        // An empty number needs its own test, because strtol then stops at the terminator just as
        // it does after a complete number. Leftover characters, as in block_2b.json, are refused.
        if (number.empty() || *stop != '\0') {
            pd::log::warning("course: " + it->path().string() + ": not named block_<number>.json, left out");
            continue;
        }
        found.emplace_back(n, it->path());
    }
    if (ec) pd::log::error("course: " + dir.string() + ": cannot be listed");
    // Directory order is unspecified. Pairs compare by number first, so block_2 comes before
    // block_10, which sorting by name would reverse; equal numbers, such as 1 and 01, are ordered
    // by path.
    std::sort(found.begin(), found.end());
    for (const auto& [n, path] : found) {
        pd::TiledMap map = pd::load_tiled_map(path.string());
        if (!map.valid) continue;  // already logged
        out.blocks.push_back(build_course_prefab(map, st, hooks, path.stem().string()));
    }
    if (out.blocks.empty()) pd::log::error("course: " + dir.string() + ": no course blocks");
    return out;
}
