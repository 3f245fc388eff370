// The course blocks: the Tiled reader, the floor outlines, and every block of every stage built
// in a real World and checked with real physics (boxes the dog's size dropped and run on them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"
#include "platform/TiledMap.h"
#include "platform/World.h"
#include "scenes/CourseBuilder.h"

namespace {

using pd::Vec2;
// The tables below write this height as the literal -3.6, while casts, drops and joins are
// measured from the constant.
constexpr float kTop = course_layout::kFloorTop;
// Objects are positioned by their centre, so a resting box sits kDogH / 2 = 0.65 above its
// surface: on level ground its centre is at -3.6 + 0.65 = -2.95.
constexpr float kDogW = 1.6f, kDogH = 1.3f;

// ---- the reader ------------------------------------------------------------------------

TEST(TiledCoordinates, PixelsBecomeBlockLocalUnitsWithYUp) {
    // `px` is in Tiled's pixels, with y growing downward from the map's top, and `want` is in
    // units with y growing upward. `ppu` is pixels per unit, which is the tile size here.
    struct Case {
        Vec2 px;
        float map_height_px, ppu;
        Vec2 want;
    };
    // Each y comes from the distance to the map's bottom edge: (672 - 544) / 32 = 4 units above
    // it, and 4 - 7.6 = -3.6. A point below the map goes negative first: (672 - 700) / 32 =
    // -0.875, which gives -8.475. x is only divided, so points left of the map stay negative.
    const Case cases[] = {
        {{0, 0}, 672, 32, {0, 13.4f}},         // top-left corner of a 21-tile map
        {{0, 672}, 672, 32, {0, -7.6f}},       // bottom edge
        {{1696, 544}, 672, 32, {53, -3.6f}},   // the walking surface at the block's end
        {{48, 640}, 672, 32, {1.5f, -6.6f}},   // the ground's bottom
        {{-384, 544}, 672, 32, {-12, -3.6f}},  // left of the map (the start block's run-up)
        {{16, 336}, 336, 16, {1, -7.6f}},      // another tile size: one tile is still one unit
        {{0, 700}, 672, 32, {0, -8.475f}},     // below the map
    };
    for (const Case& c : cases) {
        const Vec2 got = pd::tiled_to_local(c.px, c.map_height_px, c.ppu);
        // The comparison has a tolerance because values such as 13.4 and -7.6 have no exact float
        // form.
        EXPECT_NEAR(got.x, c.want.x, 1e-4f) << c.px.x << "," << c.px.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-4f) << c.px.x << "," << c.px.y;
    }
}

TEST(TiledMapReader, ReadsEveryShapeAndPropertyType) {
    // The map mixes what the reader must take (a group holding an object layer, `type` and
    // `class`, each shape, six property types) with a tile layer that it must pass over without
    // adding objects. Ids are the index in `objects` plus one, which the checks below depend on.
    const char* text = R"({
      "type": "map", "orientation": "orthogonal", "infinite": false,
      "width": 53, "height": 21, "tilewidth": 32, "tileheight": 32,
      "properties": [{"name": "stage", "type": "int", "value": 2}],
      "layers": [
        {"type": "tilelayer", "name": "sketch", "data": [0]},
        {"type": "group", "name": "g", "layers": [
          {"type": "objectgroup", "name": "things", "objects": [
            {"id": 1, "name": "r", "type": "floor", "x": 32, "y": 544, "width": 64, "height": 96},
            {"id": 2, "name": "p", "class": "begin", "x": 1472, "y": 544, "point": true},
            {"id": 3, "type": "coin", "x": 320, "y": 480, "width": 32, "height": 32, "ellipse": true},
            {"id": 4, "type": "floor", "x": 0, "y": 544, "polygon": [{"x": 0, "y": 0}, {"x": 64, "y": 0}, {"x": 64, "y": 32}]},
            {"id": 5, "type": "path", "x": 640, "y": 544, "polyline": [{"x": 0, "y": 0}, {"x": -320, "y": 0}]},
            {"id": 6, "type": "vehicle", "x": 0, "y": 0, "width": 10, "height": 10, "visible": false,
             "properties": [
               {"name": "kind", "type": "string", "value": "car"},
               {"name": "path", "type": "object", "value": 5},
               {"name": "duration", "type": "float", "value": 2.5},
               {"name": "cars", "type": "int", "value": 2},
               {"name": "flip", "type": "bool", "value": true},
               {"name": "tint", "type": "color", "value": "#ff0000ff"}]}
          ]}
        ]}
      ]})";
    const pd::TiledMap m = pd::parse_tiled_map(text, "t.json");
    ASSERT_TRUE(m.valid);
    EXPECT_FLOAT_EQ(m.width, 53);
    EXPECT_FLOAT_EQ(m.height, 21);
    EXPECT_EQ(m.properties.int_or("stage", 0), 2);
    // This is an ASSERT because the lines below index up to objects[5], and a shorter list would
    // be read past its end.
    ASSERT_EQ(m.objects.size(), 6u);
    const auto& r = m.objects[0];
    // The names of the enclosing groups are joined to the layer's own name with a slash.
    EXPECT_EQ(r.layer, "g/things");
    EXPECT_EQ(r.shape, pd::TiledShape::Rectangle);
    EXPECT_FLOAT_EQ(r.bounds.x, 1);
    // Tiled gives a rectangle's top edge, but `bounds.y` is the lower one: 544 + 96 = 640 px is 32
    // px above the map's bottom, and 1 - 7.6 = -6.6.
    EXPECT_FLOAT_EQ(r.bounds.y, -6.6f);
    EXPECT_FLOAT_EQ(r.bounds.w, 2);
    EXPECT_FLOAT_EQ(r.bounds.h, 3);
    EXPECT_EQ(m.objects[1].type, "begin") << "the class field of newer files";
    EXPECT_EQ(m.objects[1].shape, pd::TiledShape::Point);
    EXPECT_NEAR(m.objects[1].centre().x, 46, 1e-5);
    EXPECT_NEAR(m.objects[1].centre().y, kTop, 1e-5);
    EXPECT_EQ(m.objects[2].shape, pd::TiledShape::Ellipse);
    EXPECT_NEAR(m.objects[2].centre().x, 10.5f, 1e-5);
    // The centre is at pixel y 480 + 16 = 496, which is 176 px or 5.5 units above the bottom edge,
    // so y is 5.5 - 7.6 = -2.1.
    EXPECT_NEAR(m.objects[2].centre().y, -2.1f, 1e-5);
    const auto& poly = m.objects[3];
    ASSERT_EQ(poly.points.size(), 3u);
    EXPECT_NEAR(poly.points[2].x, 2, 1e-5);
    // The third point is relative to the object's origin in the file: (0 + 64, 544 + 32) px is (2,
    // 3 - 7.6).
    EXPECT_NEAR(poly.points[2].y, -4.6f, 1e-5) << "polygon points are absolute and y up";
    EXPECT_EQ(m.objects[4].shape, pd::TiledShape::Polyline);
    const auto& v = m.objects[5];
    EXPECT_FALSE(v.visible);
    EXPECT_EQ(v.properties.string_or("kind", ""), "car");
    EXPECT_EQ(v.properties.int_or("path", 0), 5);
    EXPECT_DOUBLE_EQ(v.properties.number_or("duration", 0), 2.5);
    EXPECT_DOUBLE_EQ(v.properties.number_or("cars", 0), 2) << "whole numbers read as numbers too";
    EXPECT_TRUE(v.properties.bool_or("flip", false));
    EXPECT_EQ(v.properties.string_or("tint", ""), "#ff0000ff");
    EXPECT_EQ(v.properties.string_or("duration", "x"), "x") << "no silent conversion to text";
    // `find` looks up the Tiled id, not the index, and returns a pointer into the map's own
    // `objects`. That pointer holds only while the vector is neither resized nor destroyed.
    EXPECT_EQ(m.find(5), &m.objects[4]);
    EXPECT_EQ(m.find(99), nullptr);
}

TEST(TiledMapReader, MalformedMapsGiveAnEmptyMapAndAnErrorLine) {
    // The braces are left out, so that a row can add one field after valid dimensions and the
    // fault it names is the only thing wrong with the map.
    const std::string head = R"("width": 53, "height": 21, "tilewidth": 32, "tileheight": 32)";
    const std::pair<const char*, std::string> cases[] = {
        {"not json", "{\"width\": 53,"},
        {"not an object", "[1, 2]"},
        {"no width", R"({"height": 21, "tilewidth": 32, "tileheight": 32, "layers": []})"},
        {"width as text", R"({"width": "53", "height": 21, "tilewidth": 32, "tileheight": 32, "layers": []})"},
        {"zero tiles", R"({"width": 53, "height": 21, "tilewidth": 0, "tileheight": 32, "layers": []})"},
        {"isometric", "{" + head + R"(, "orientation": "isometric", "layers": []})"},
        {"infinite", "{" + head + R"(, "infinite": true, "layers": []})"},
        {"infinite not a bool", "{" + head + R"(, "infinite": "yes", "layers": []})"},
        {"no layers", "{" + head + "}"},
        {"layers not a list", "{" + head + R"(, "layers": {}})"},
        {"object without x",
         "{" + head + R"(, "layers": [{"type": "objectgroup", "name": "a", "objects": [{"id": 1, "y": 0}]}]})"},
        {"bad polygon point",
         "{" + head +
             R"(, "layers": [{"type": "objectgroup", "name": "a", "objects": [{"id": 1, "x": 0, "y": 0, "polygon": [{"x": "a", "y": 0}]}]}]})"},
        {"two-point polygon",
         "{" + head +
             R"(, "layers": [{"type": "objectgroup", "name": "a", "objects": [{"id": 1, "x": 0, "y": 0, "polygon": [{"x": 0, "y": 0}, {"x": 1, "y": 0}]}]}]})"},
        {"int property as text",
         "{" + head +
             R"(, "layers": [{"type": "objectgroup", "name": "a", "objects": [{"id": 1, "x": 0, "y": 0, "properties": [{"name": "n", "type": "int", "value": "3"}]}]}]})"},
        {"negative size",
         "{" + head +
             R"(, "layers": [{"type": "objectgroup", "name": "a", "objects": [{"id": 1, "x": 0, "y": 0, "width": -5, "height": 1}]}]})"},
    };
    for (const auto& [what, text] : cases) {
        // Cleared for each row, so that the error line of an earlier row cannot satisfy the check
        // for this one.
        pd::log::clear();
        const pd::TiledMap m = pd::parse_tiled_map(text, "bad.json");
        EXPECT_FALSE(m.valid) << what;
        EXPECT_TRUE(m.objects.empty()) << what;
        // Several rows carry a good width of 53 and fail only deep inside an object. A zero here
        // proves that what was read before the failure is dropped, not returned half filled.
        EXPECT_EQ(m.width, 0) << what;
        EXPECT_TRUE(pd::log::contains("course: bad.json: ", pd::LogLevel::Error)) << what;
    }
    pd::log::clear();
    // A file that cannot be opened keeps the same contract as a malformed one: an invalid map and
    // an error line that names the path.
    const pd::TiledMap missing = pd::load_tiled_map("/nonexistent/course.json");
    EXPECT_FALSE(missing.valid);
    EXPECT_TRUE(pd::log::contains("course: /nonexistent/course.json: cannot be read", pd::LogLevel::Error));
}

// A number past what a course can hold is an error naming the field, never a cast of a huge
// or fractional value to an int (which C++ leaves undefined).
TEST(TiledMapReader, NumbersOutOfRangeAreErrorsNamingTheField) {
    const std::string head = R"("width": 53, "height": 21, "tilewidth": 32, "tileheight": 32)";
    // Wraps the fields of a single object in an otherwise valid map, with the closing brackets for
    // the object, its list, the layer, the layer list and the map.
    auto object = [&](const std::string& fields) {
        return "{" + head + R"(, "layers": [{"type": "objectgroup", "name": "a", "objects": [{)" + fields + "}]}]}";
    };
    // The values are picked for how they would slip through a plain conversion: 4294967349 is 2^32
    // + 53, so its low 32 bits read as a believable width of 53; 1e-300 would truncate to 0; 3e9
    // is past a 32-bit int, 1e19 past a 64-bit one and 1e39 past a float.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"width": 1e300, "height": 21, "tilewidth": 32, "tileheight": 32, "layers": []})",
         "map: \"width\" is not a whole number within"},
        {R"({"width": 4294967349, "height": 21, "tilewidth": 32, "tileheight": 32, "layers": []})",
         "map: \"width\" is not a whole number within 1 to 100000"},
        {R"({"width": 53.5, "height": 21, "tilewidth": 32, "tileheight": 32, "layers": []})",
         "\"width\" is not a whole number"},
        {R"({"width": 53, "height": 21, "tilewidth": 1e-300, "tileheight": 32, "layers": []})",
         "\"tilewidth\" is not a whole number within 1 to 4096"},
        {object(R"("id": 3e9, "x": 0, "y": 0)"), "\"id\" is not a whole number within 0 to 2147483647"},
        {object(R"("id": 1, "x": 1e39, "y": 0)"), "object 1: \"x\" is not within -1000000000 to 1000000000"},
        {object(R"("id": 1, "x": 0, "y": 0, "polygon": [{"x": 0, "y": 0}, {"x": 1, "y": -1e20}, {"x": 1, "y": 0}])"),
         "object 1: \"y\" is not within"},
        {object(R"("id": 1, "x": 0, "y": 0, "properties": [{"name": "cars", "type": "int", "value": 1e19}])"),
         "property \"cars\" is not a whole number within 32 bits"},
        {object(R"("id": 1, "x": 0, "y": 0, "properties": [{"name": "d", "type": "float", "value": 1e300}])"),
         "property \"d\" is not within"},
    };
    for (const auto& [text, error] : cases) {
        pd::log::clear();
        const pd::TiledMap m = pd::parse_tiled_map(text, "big.json");
        EXPECT_FALSE(m.valid) << text;
        EXPECT_TRUE(pd::log::contains("course: big.json: ", pd::LogLevel::Error)) << text;
        // The text must name the field, not just report a failure. On a mismatch the last log line
        // is printed to show what was said instead.
        EXPECT_TRUE(pd::log::contains(error, pd::LogLevel::Error))
            << text << " -> " << (pd::log::lines().empty() ? "" : pd::log::lines().back().text);
    }
}

// A broken course file must not stop a run: the builder takes the invalid map, logs the absent
// marker and supplies one itself.
TEST(CourseBuilder, AnEmptyMapStillBuildsABlockWithItsBeginMarker) {
    pd::log::set_echo(false);
    pd::World world;
    const pd::TiledMap broken = pd::parse_tiled_map("{oops", "broken.json");
    pd::Object& root = world.spawn(build_course_prefab(broken, 1, {}, "broken"));
    ASSERT_NE(root.find_child("begin"), nullptr);
    // The count proves that the supplied marker is all there is, with no floor or other piece made
    // up for the empty map.
    EXPECT_EQ(root.children().size(), 1u);
    EXPECT_TRUE(pd::log::contains("course: broken.json: no \"begin\" marker", pd::LogLevel::Error));
}

// ---- floor outlines --------------------------------------------------------------------

std::vector<Vec2> rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Signed area by the shoelace sum, with the index wrapping so that the last point joins the first.
// With y up, a counter-clockwise outline is positive and a clockwise one negative: rect(5, -6.6,
// 10, -3.6) gives 5 * 3 = 15, and the same points reversed give -15.
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 q = p[i], r = p[(i + 1) % p.size()];
        a += q.x * r.y - q.y * r.x;
    }
    return a / 2;
}

// Checks how `floor_chains` turns floor polygons into outlines. Pieces that touch lose their
// shared edges, since an inner edge is where a running box could catch, and edges lying on the
// block's ends are left out, so that ground continues from one block into the next.
TEST(FloorChains, TouchingFloorsMergeAndBlockEndsOpenUp) {
    struct Case {
        const char* what;
        std::vector<std::vector<Vec2>> polygons;
        int loops, chains;
        std::vector<size_t> points;  // per outline, in output order
        float loop_area;             // total area of the loops
    };
    // `rect` lists its corners counter-clockwise, so reversing them gives the winding that the
    // function has to turn round.
    std::vector<Vec2> clockwise = rect(10, -6.6f, 20, -3.6f);
    std::reverse(clockwise.begin(), clockwise.end());
    // The areas show that merging neither loses nor doubles ground: the raised step is 15 * 3 + 4
    // * 1 = 49 in one outline of 8 points, and the pit leaves 5 * 3 + 7 * 3 = 36 in two. Ground
    // touching only x = 0 loses that one edge and stays a single open path through its 4 corners.
    // Ground touching both ends falls apart into a top and a bottom, each given 3 points.
    const Case cases[] = {
        {"two pieces side by side become one box",
         {rect(5, -6.6f, 10, -3.6f), rect(10, -6.6f, 20, -3.6f)},
         1,
         0,
         {4},
         45},
        {"a raised step on the ground becomes one outline",
         {rect(5, -6.6f, 20, -3.6f), rect(8, -3.6f, 12, -2.6f)},
         1,
         0,
         {8},
         49},
        {"three in a row, drawn out of order",
         {rect(10, -6.6f, 15, -3.6f), rect(5, -6.6f, 10, -3.6f), rect(15, -6.6f, 20, -3.6f)},
         1,
         0,
         {4},
         45},
        {"a clockwise piece is turned round", {clockwise}, 1, 0, {4}, 30},
        {"a pit keeps two loops", {rect(5, -6.6f, 10, -3.6f), rect(13, -6.6f, 20, -3.6f)}, 2, 0, {4, 4}, 36},
        {"a platform in the air stays apart", {rect(5, -6.6f, 20, -3.6f), rect(8, -1.5f, 12, -1.0f)}, 2, 0, {4, 4}, 47},
        {"ground across the whole block: top and bottom chains", {rect(0, -6.6f, 53, -3.6f)}, 0, 2, {3, 3}, 0},
        {"ground from the block's start only", {rect(0, -6.6f, 20, -3.6f)}, 0, 1, {4}, 0},
        {"a degenerate piece is dropped", {{{1, 1}, {2, 1}, {3, 1}}}, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        // The second argument is the block's width: it makes x = 0 and x = 53 the ends where
        // outlines open.
        const auto out = floor_chains(c.polygons, 53);
        int loops = 0, chains = 0;
        float total = 0;
        std::vector<size_t> points;
        for (const auto& ch : out) {
            points.push_back(ch.points.size());
            if (ch.loop) {
                ++loops;
                // Checked for each loop and not only on the total, where a clockwise loop could
                // hide behind a larger correct one.
                EXPECT_GT(area(ch.points), 0) << c.what << ": loops run counter-clockwise";
                total += area(ch.points);
            } else {
                ++chains;
                EXPECT_GE(ch.points.size(), 3u) << c.what;
            }
        }
        EXPECT_EQ(loops, c.loops) << c.what;
        EXPECT_EQ(chains, c.chains) << c.what;
        EXPECT_EQ(points, c.points) << c.what;
        EXPECT_NEAR(total, c.loop_area, 1e-3f) << c.what;
    }
    // the open top of a full-width ground runs right to left, so its surface faces up, and ends on the block's ends
    const auto full = floor_chains({rect(0, -6.6f, 53, -3.6f)}, 53);
    // The order of the two chains is not relied on. The top one is known by its height: its points
    // are at -3.6, above -4, and those of the bottom one are at -6.6.
    const auto& top = full[0].points[0].y > -4 ? full[0] : full[1];
    EXPECT_FLOAT_EQ(top.points.front().x, 53);
    EXPECT_FLOAT_EQ(top.points.back().x, 0);
}

// ---- the stages ------------------------------------------------------------------------

struct Hooked {
    // The kind of each moving object reported, in the order of the calls; the values are those of
    // CourseMoveKind.
    std::vector<int> kinds;
    int food = 0;
    int animals = 0;
    int animals_with_sprite = 0;
};

// The hooks keep a reference to `h` and run when a prefab is spawned, not when it is loaded. `h`
// must therefore outlive every prefab built with them.
CourseHooks hooks_for(Hooked& h) {
    CourseHooks hooks;
    hooks.on_moving_object = [&h](pd::Object& block, pd::Object& move, int kind) {
        // The moving object must be a direct child of the block. The animator checks further down
        // look for it only at that level.
        EXPECT_EQ(move.parent(), &block);
        h.kinds.push_back(kind);
    };
    hooks.on_food = [&h](pd::Object& food) {
        EXPECT_EQ(food.tag(), "Food");
        ++h.food;
    };
    hooks.on_animal = [&h](pd::Object& sprite_child, pd::Object& animal) {
        ++h.animals;
        // The sprite handed over must be the animal's own child "1" with a renderer on it. Animals
        // that fail this are still counted in `animals`, so the two counts differ and the test
        // notices.
        if (sprite_child.name() == "1" && sprite_child.parent() == &animal &&
            sprite_child.get_component<pd::SpriteRenderer>())
            ++h.animals_with_sprite;
    };
    return hooks;
}

// Lists all descendants depth first, each parent before its children. The root itself is not in
// the list.
void collect(pd::Object& o, std::vector<pd::Object*>& out) {
    for (pd::Object* c : o.children()) {
        out.push_back(c);
        collect(*c, out);
    }
}

struct Gap {
    // The first and last sampled x without floor. The real edges lie up to one sample step outside
    // them, so a measured width is slightly less than the true one.
    float x0, x1;
};

/// The walking surfaces under the dog's running height, sampled from the left: y, or NAN over a pit.
struct Profile {
    // Distance between samples, which also ties an index to its x: sample 50 is at 50 * 0.05 =
    // 2.5, counted from where the profile starts.
    float step = 0.05f;
    std::vector<float> y;
    float at(size_t i) const { return y[i]; }
    float x(size_t i) const { return static_cast<float>(i) * step; }
};

// Casts a ray down at each sample against the Floor layer only, so coins, obstacles and basements
// do not show. Rays go from -2.0 to -6.0: a raised step at -2.6 counts as ground, while a platform
// at -1.0 lies above the start and is ignored.
Profile ground_profile(pd::World& world, float x0 = 0, float width = course_layout::kBlockWidth) {
    Profile p;
    const uint32_t mask = world.physics().mask({"Floor"});
    // x is a running sum of float steps, so the limit has a little slack for rounding at the far
    // edge.
    for (float x = 0; x <= width + 1e-3f; x += p.step) {
        // start above raised ground, below any platform
        auto hit = world.physics().raycast({x0 + x, kTop + 1.6f}, {0, -1}, 4.0f, mask);
        p.y.push_back(hit ? hit->point.y : NAN);
    }
    return p;
}

// Joins neighbouring NAN samples into one gap. With a step of 0.05, samples 200 to 279 without
// floor become a gap from 10.0 to 13.95. A single missing sample gives a gap of width 0.
std::vector<Gap> gaps(const Profile& p) {
    std::vector<Gap> out;
    for (size_t i = 0; i < p.y.size(); ++i) {
        if (!std::isnan(p.y[i])) continue;
        size_t j = i;
        while (j + 1 < p.y.size() && std::isnan(p.y[j + 1])) ++j;
        out.push_back({p.x(i), p.x(j)});
        // Continues from the last sample of the gap, so that one pit is not reported again from
        // each of its samples.
        i = j;
    }
    return out;
}

// Runs every test below once per stage, with the stage number as the parameter.
class StageCourse : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { pd::log::set_echo(false); }
    int stage() const { return GetParam(); }
    // The widest pit allowed, in world units, growing with the stage. It is compared with widths
    // measured by `gaps`.
    float max_pit() const { return stage() == 1 ? 4.0f : stage() == 2 ? 4.5f : 5.5f; }
};

TEST_P(StageCourse, EveryMapOfTheStageParses) {
    const std::filesystem::path dir =
        std::filesystem::path(pd::assets_dir()) / "courses" / ("stage" + std::to_string(stage()));
    // Every map in the folder is checked, but only the names listed at the end are required, so
    // further maps can be added without changing this test.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        // Cleared for each map, so that a warning is reported against the file that caused it.
        pd::log::clear();
        const pd::TiledMap m = pd::load_tiled_map(e.path().string());
        EXPECT_TRUE(m.valid) << e.path();
        EXPECT_FALSE(pd::log::contains("course:", pd::LogLevel::Warning)) << e.path();
        EXPECT_FLOAT_EQ(m.width, course_layout::kBlockWidth) << e.path();
        names.push_back(e.path().filename().string());
    }
    for (const char* must : {"start.json", "end.json", "block_1.json", "block_2.json", "block_3.json", "block_4.json",
                             "block_5.json", "block_6.json"})
        EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << must;
}

TEST_P(StageCourse, BlocksHoldWhatTheRunRecognises) {
    // Declared before the courses, whose prefabs hold hooks that refer to it.
    Hooked h;
    // Cleared once and not per block: the two log checks at the end cover the loading and the
    // building of all blocks together.
    pd::log::clear();
    const StageCourses courses = load_stage_courses(stage(), hooks_for(h));
    EXPECT_GE(courses.blocks.size(), 6u);
    // These point into `courses`, which must stay alive and unchanged while they are used.
    std::vector<const pd::Prefab*> all{&courses.start, &courses.end};
    for (const auto& b : courses.blocks) all.push_back(&b);
    // Totals over the whole stage. What a stage must contain is judged after the loop, since no
    // single block has to hold all of it.
    int trains = 0, cars_and_trucks = 0, animals = 0;
    for (const pd::Prefab* prefab : all) {
        SCOPED_TRACE(prefab->name);
        // A new world for each block, so that neither objects nor colliders of the previous one
        // are counted.
        pd::World world;
        const int floor_layer = world.physics().layer("Floor");
        // Reset by assignment before the spawn that fills it. The object stays the same one, so
        // the references in the hooks remain valid.
        h = Hooked{};
        pd::Object& root = world.spawn(*prefab);
        std::vector<pd::Object*> objects;
        collect(root, objects);

        // Only direct children are searched, and exactly one marker is wanted. It must stand near
        // the block's far end, between x 40 and 52.
        int begins = 0;
        for (pd::Object* c : root.children())
            if (c->name() == "begin") {
                ++begins;
                EXPECT_GE(c->local_position().x, 40);
                EXPECT_LE(c->local_position().x, 52);
            }
        EXPECT_EQ(begins, 1);

        int floors = 0, food = 0;
        for (pd::Object* o : objects) {
            if (o->tag() == "Food") ++food;
            // Goes through all components instead of asking for one collider, so that an object
            // carrying several has each of them checked.
            for (const auto& comp : o->components()) {
                auto* col = dynamic_cast<pd::Collider*>(comp.get());
                if (!col) continue;
                // A chain shape is what identifies the floor here. Such an object must carry the
                // name, tag and layer together, because ground rays filter by the layer while
                // other code can go by the tag or the name.
                if (col->kind == pd::ShapeKind::Chain) {
                    ++floors;
                    EXPECT_EQ(o->name(), "floor");
                    EXPECT_EQ(o->tag(), "Floor");
                    EXPECT_EQ(o->layer(), floor_layer);
                    EXPECT_FALSE(col->is_trigger);
                } else {
                    EXPECT_TRUE(col->is_trigger) << o->name() << ": everything but the floor is a trigger";
                    EXPECT_NE(o->tag(), "Floor");
                }
            }
        }
        EXPECT_GT(floors, 0);
        // The hook must run exactly once for each object tagged as food: a missed call or a double
        // one breaks the equality.
        EXPECT_EQ(h.food, food);
        if (stage() == 1 && prefab != &courses.start && prefab != &courses.end) {
            EXPECT_GE(food, 3);
            EXPECT_LE(food, 5);
        }

        // at most one moving object, frozen on its path until the run starts it
        EXPECT_LE(h.kinds.size(), 1u);
        for (int kind : h.kinds) {
            if (kind == static_cast<int>(CourseMoveKind::train)) ++trains;
            if (kind == static_cast<int>(CourseMoveKind::car) || kind == static_cast<int>(CourseMoveKind::truck))
                ++cars_and_trucks;
            if (kind == static_cast<int>(CourseMoveKind::animal)) ++animals;
        }
        EXPECT_EQ(h.animals, h.animals_with_sprite);
        for (pd::Object* o : objects)
            if (auto* anim = o->get_component<pd::Animator>(); anim && o->parent() == &root) {
                // At speed 0 the track does not advance. The run has to start it, otherwise a
                // vehicle would have driven past before the dog arrived.
                EXPECT_EQ(anim->speed, 0) << o->name();
                // An ASSERT, since `front` and `back` below need a track with points in it; two
                // are needed for any movement.
                ASSERT_GE(anim->track.size(), 2u) << o->name();
                // If the first key were elsewhere, the object would jump to it when the track
                // starts playing.
                EXPECT_EQ(anim->track.front().position, o->local_position()) << o->name() << " starts where it stands";
                EXPECT_LT(anim->track.back().position.x, anim->track.front().position.x)
                    << o->name() << " comes toward the dog";
                EXPECT_GT(anim->track.back().time, 0);
            }

        pd::Object* flag = root.find_child("end_flag");
        pd::Object* gone = root.find_child("end_destroy");
        // Only the end block may have the finish. The flag stands between x 15 and 25, and the
        // destroy marker more than 5 units after it, so the dog meets the flag first.
        if (prefab == &courses.end) {
            ASSERT_NE(flag, nullptr);
            ASSERT_NE(gone, nullptr);
            EXPECT_NEAR(flag->position().x, 20, 5);
            EXPECT_GT(gone->position().x, flag->position().x + 5);
        } else {
            EXPECT_EQ(flag, nullptr);
            EXPECT_EQ(gone, nullptr);
        }
    }
    // The mix differs by stage: the first has road vehicles but neither trains nor animals, while
    // the later ones need at least one of each of those.
    if (stage() == 1) {
        EXPECT_EQ(trains, 0);
        EXPECT_GT(cars_and_trucks, 0);
        EXPECT_EQ(animals, 0);
    } else {
        EXPECT_GT(trains, 0);
        EXPECT_GT(animals, 0);
    }
    EXPECT_FALSE(pd::log::contains("course:", pd::LogLevel::Error));
    EXPECT_FALSE(pd::log::contains("course:", pd::LogLevel::Warning));
}

TEST_P(StageCourse, EveryJumpCanBeMade) {
    // Empty hooks are enough here: floors, pits and obstacles are built without them.
    const StageCourses courses = load_stage_courses(stage(), {});
    std::vector<const pd::Prefab*> all{&courses.start, &courses.end};
    for (const auto& b : courses.blocks) all.push_back(&b);
    for (const pd::Prefab* prefab : all) {
        SCOPED_TRACE(prefab->name);
        pd::World world;
        pd::Object& root = world.spawn(*prefab);
        world.step(0.02f);
        std::vector<pd::Object*> objects;
        collect(root, objects);
        const Profile profile = ground_profile(world);
        const std::vector<Gap> pits = gaps(profile);

        // blocks join: level ground at both ends
        for (float x : {0.05f, 2.5f, 50.5f, 52.95f}) {
            // Rounded, not truncated, because a float division can land just below the whole
            // number: 52.95 / 0.05 must give index 1059. Over a pit the sample is NAN, which fails
            // the comparison as it should.
            const float y = profile.at(static_cast<size_t>(std::lround(x / profile.step)));
            EXPECT_NEAR(y, kTop, 0.01f) << "ground at x " << x;
        }
        for (const Gap& g : pits) {
            EXPECT_LE(g.x1 - g.x0, max_pit()) << "pit at " << g.x0;
            // One basement has to span the whole pit by itself; two that each cover half do not
            // count. Its top must be at -5.6 or lower, 2 units under the walking surface, so that
            // it cannot touch a dog still running on the ground.
            bool caught = false;
            for (pd::Object* o : objects) {
                if (o->name() != "basement") continue;
                const pd::Rect r = o->get_component<pd::Collider>()->world_bounds();
                if (r.x <= g.x0 + 0.01f && r.x + r.w >= g.x1 - 0.01f && r.y + r.h <= kTop - 2) caught = true;
            }
            EXPECT_TRUE(caught) << "no basement under the pit at " << g.x0;
        }
        for (pd::Object* o : objects) {
            // Obstacles with an animator drive along the road, so their distance to a pit where
            // they stand says nothing about the jump.
            if (o->tag() != "Obstacle" || o->get_component<pd::Animator>()) continue;
            const pd::Rect r = o->get_component<pd::Collider>()->world_bounds();
            EXPECT_LE(r.h, 1.1f) << o->name() << " at " << r.x;
            // An obstacle needs 3 units of ground between it and a pit on either side, room to
            // land and jump again. For a pit from 20 to 24 it must end by 17 or begin at 27 or
            // later.
            for (const Gap& g : pits) {
                if (r.x + r.w <= g.x0) {
                    EXPECT_GE(g.x0 - (r.x + r.w), 3.0f) << o->name() << " right before the pit at " << g.x0;
                }
                if (r.x >= g.x1) {
                    EXPECT_GE(r.x - g.x1, 3.0f) << o->name() << " right after the pit at " << g.x0;
                }
                // Catches the case that both conditions above let through, an obstacle reaching
                // over the pit. Edges that only touch are no overlap.
                EXPECT_FALSE(r.x < g.x1 && g.x0 < r.x + r.w) << o->name() << " over a pit";
            }
        }
    }
}

/// Keeps a box running right at a set speed each physics step, and records where it was.
struct Runner final : pd::Component {
    // Units per second. At steps of 0.02 s a free box advances 0.16 a step; the tests write that
    // as 8 * 0.02f, so changing this value means changing those too.
    float speed = 8;
    std::vector<pd::Vec3> trail;
    // Only the horizontal speed is forced; the vertical one is kept, so that falling and landing
    // stay with the physics. Since the speed is renewed each step, a box caught on an edge does
    // not show in its velocity, only in positions that stop advancing.
    void fixed_update() override {
        auto* body = object().get_component<pd::Body>();
        body->set_velocity({speed, body->velocity().y});
        trail.push_back(object().position());
    }
};

// `centre` is the middle of the box, so callers add kDogH / 2 to the height of a surface. The
// world owns the object; a caller that reuses the world destroys the box when its run is over.
pd::Object& dog_box(pd::World& world, pd::Vec3 centre) {
    world.begin_batch();
    pd::Object& o = world.create("dog");
    o.set_position(centre);
    auto& body = o.add_component<pd::Body>();
    body.type = pd::BodyType::Dynamic;
    pd::Collider::box(o, {kDogW, kDogH});
    world.end_batch();
    return o;
}

TEST_P(StageCourse, ADogSizedBoxComesToRestOnTheFloorEverywhere) {
    const StageCourses courses = load_stage_courses(stage(), {});
    std::vector<const pd::Prefab*> all{&courses.start, &courses.end};
    for (const auto& b : courses.blocks) all.push_back(&b);
    for (const pd::Prefab* prefab : all) {
        SCOPED_TRACE(prefab->name);
        pd::World world;
        world.spawn(*prefab);
        world.step(0.02f);
        const uint32_t mask = world.physics().mask({"Floor"});
        // The surface is stored with the box at the time of the drop, so the resting height is
        // compared with what the rays found, not with where the box ended up.
        struct Drop {
            pd::Object* box;
            float surface;
        };
        std::vector<Drop> drops;
        // one box per 1.7 units, so that neighbours never touch; each onto the highest surface under any part of it
        for (float x = 0.85f; x < course_layout::kBlockWidth; x += 1.7f) {
            // Three rays, at the middle and just inside both edges, start at y 12 and reach -8, so
            // platforms count here too. The highest hit is where the box will land. The inset of
            // 0.02 keeps an edge that is only flush with a step from counting as above it.
            float surface = -1e9f;
            for (float dx : {-kDogW / 2 + 0.02f, 0.0f, kDogW / 2 - 0.02f})
                if (auto hit = world.physics().raycast({x + dx, 12}, {0, -1}, 20, mask))
                    surface = std::max(surface, hit->point.y);
            // No ray hit, so the box would be wholly over a pit and have nothing to rest on.
            if (surface < -100) continue;
            // Released 0.3 above the surface: over level ground the centre starts at -3.6 + 0.3 +
            // 0.65 = -2.65.
            drops.push_back({&dog_box(world, {x, surface + 0.3f + kDogH / 2}), surface});
        }
        // The full width has room for 31 boxes, so this guards against a test that passes because
        // the rays found hardly any floor.
        ASSERT_GT(drops.size(), 15u);
        // 75 steps of 0.02 s are 1.5 s, time to fall the 0.3 units and come to rest.
        for (int i = 0; i < 75; ++i) world.step(0.02f);
        for (const Drop& d : drops) {
            const float bottom = d.box->position().y - kDogH / 2;
            EXPECT_NEAR(bottom, d.surface, 0.05f) << "box at x " << d.box->position().x;
            EXPECT_NEAR(d.box->get_component<pd::Body>()->velocity().y, 0, 0.05f) << "box at x " << d.box->position().x;
        }
    }
}

/// Runs a box along [x0, x1] on level ground at `y`; returns the smallest advance of one step.
float run_along(pd::World& world, float x0, float x1, float y, float* lowest, float* highest) {
    // Starts 0.01 above the ground so that the box does not begin inside it.
    pd::Object& dog = dog_box(world, {x0, y + kDogH / 2 + 0.01f});
    auto& runner = dog.add_component<Runner>();
    // The steps needed at 0.16 units each, rounded down: 7 units give 43, and two more are run to
    // make up for the rounding.
    const int steps = static_cast<int>((x1 - x0) / (8 * 0.02f));
    for (int i = 0; i < steps + 2; ++i) world.step(0.02f);
    float least = 1e9f;
    *lowest = 1e9f;
    *highest = -1e9f;
    // the first steps settle the box on the ground
    for (size_t i = 4; i < runner.trail.size(); ++i) {
        // The smallest advance and not the average, because a short catch on one edge would vanish
        // in the average. Stretches must be long enough for more than 4 recorded steps, or the
        // starting values are returned.
        least = std::min(least, runner.trail[i].x - runner.trail[i - 1].x);
        *lowest = std::min(*lowest, runner.trail[i].y);
        *highest = std::max(*highest, runner.trail[i].y);
    }
    // The trail belongs to a component of this box, so it is read to the end before the box is
    // destroyed.
    dog.destroy();
    world.step(0.02f);
    return least;
}

TEST_P(StageCourse, RunningAlongLevelGroundNeverSnags) {
    const StageCourses courses = load_stage_courses(stage(), {});
    for (const pd::Prefab& prefab : courses.blocks) {
        SCOPED_TRACE(prefab.name);
        pd::World world;
        world.physics().set_gravity({0, -30});
        world.spawn(prefab);
        world.step(0.02f);
        const Profile p = ground_profile(world);
        // every level stretch of 6 units or more, keeping off its ends
        for (size_t i = 0; i < p.y.size();) {
            // Samples are compared with the first of the stretch, not with their neighbour, so a
            // gentle slope cannot pass as level. Over a pit the stretch is that single sample.
            size_t j = i;
            while (j + 1 < p.y.size() && !std::isnan(p.y[i]) && std::fabs(p.y[j + 1] - p.y[i]) < 1e-3f) ++j;
            // A box width is kept free at each end, so that it neither starts against a step nor
            // runs off an edge: level ground from 0 to 20 is run from 1.6 to 18.4.
            const float x0 = p.x(i) + kDogW, x1 = p.x(j) - kDogW;
            if (!std::isnan(p.y[i]) && x1 - x0 >= 3) {
                float lo = 0, hi = 0;
                const float least = run_along(world, x0, x1, p.y[i], &lo, &hi);
                // At least nine tenths of the free advance, 0.144 of 0.16 units, in every step
                // after settling.
                EXPECT_GT(least, 0.9f * 8 * 0.02f) << "stretch " << x0 << ".." << x1;
                // Lowest and highest centre must both match the resting height, which finds a box
                // that sinks in as well as one that hops over a seam without slowing down.
                EXPECT_NEAR(lo, p.y[i] + kDogH / 2, 0.05f) << "stretch " << x0 << ".." << x1;
                EXPECT_NEAR(hi, p.y[i] + kDogH / 2, 0.05f) << "stretch " << x0 << ".." << x1;
            }
            i = j + 1;
        }
    }
}

TEST_P(StageCourse, RunningFromOneBlockIntoTheNextNeverSnags) {
    const StageCourses courses = load_stage_courses(stage(), {});
    // The blocks at both borders of the course, and the end block followed by itself. Together
    // with the neighbouring pairs added below, six blocks give 3 + 5 = 8 joins.
    std::vector<std::pair<const pd::Prefab*, const pd::Prefab*>> joins{{&courses.start, &courses.blocks.front()},
                                                                       {&courses.blocks.back(), &courses.end},
                                                                       {&courses.end, &courses.end}};
    for (size_t i = 0; i + 1 < courses.blocks.size(); ++i)
        joins.emplace_back(&courses.blocks[i], &courses.blocks[i + 1]);
    for (const auto& [a, b] : joins) {
        SCOPED_TRACE(a->name + " -> " + b->name);
        pd::World world;
        world.physics().set_gravity({0, -30});
        world.spawn(*a);
        // as the run places blocks: 53 units apart, at the same height
        pd::Object& next = world.spawn(*b);
        // The second block is moved after it is built, and its floor colliders have to follow for
        // the run across the join to find ground.
        next.set_position({course_layout::kBlockWidth, 0, 0});
        world.step(0.02f);
        float lo = 0, hi = 0;
        // The join is at x 53, so the box runs 3.5 units on each side of it, within the level
        // ground that `EveryJumpCanBeMade` samples at the ends of blocks.
        const float least = run_along(world, 49.5f, 56.5f, kTop, &lo, &hi);
        EXPECT_GT(least, 0.9f * 8 * 0.02f);
        EXPECT_NEAR(lo, kTop + kDogH / 2, 0.05f);
        EXPECT_NEAR(hi, kTop + kDogH / 2, 0.05f);
        // landing on the join from a jump, still running
        for (float from : {50.0f, 51.0f, 52.0f}) {
            // Falling 1.5 units at a gravity of 30 takes about 0.32 s, in which the box runs 2.5
            // units. The three starts therefore land near 52.5, 53.5 and 54.5, and the first comes
            // down with its 1.6 width across the join.
            pd::Object& dog = dog_box(world, {from, kTop + kDogH / 2 + 1.5f});
            auto& runner = dog.add_component<Runner>();
            for (int i = 0; i < 40; ++i) world.step(0.02f);
            // Compared from the first pair on, since the speed should hold in the air and at the
            // landing too. The ASSERT stops at the first catch, where every later step would only
            // repeat the failure.
            for (size_t i = 1; i < runner.trail.size(); ++i)
                ASSERT_GT(runner.trail[i].x - runner.trail[i - 1].x, 0.9f * 8 * 0.02f) << "landing from x " << from;
            // After 40 steps, or 0.8 s, the box must be back at its resting height and not still
            // bouncing.
            EXPECT_NEAR(dog.position().y, kTop + kDogH / 2, 0.05f) << "landing from x " << from;
            dog.destroy();
            world.step(0.02f);
        }
    }
}

// The last argument names each instance after its stage, so a failure reads "stage2" and a single
// stage can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Stages, StageCourse, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return "stage" + std::to_string(i.param); });

}  // namespace
