#pragma once
// Course blocks: Tiled maps under assets/courses/stage<N>/ turned into block templates.
//
// A block's root sits at block-local (0, 0); the run moves each copy 53 units further right and
// to height -0.38. The object kinds of the maps and their properties are described in
// docs/courses.md. The run's own classes (the moving-object driver, animals, food) are attached
// through CourseHooks, so this builder knows nothing about them.
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/TiledMap.h"
#include "platform/World.h"

namespace course_layout {
/// Length of a block in world units: the next block starts here.
inline constexpr float kBlockWidth = 53.0f;
/// Block-local height of the standard walking surface.
inline constexpr float kFloorTop = -3.6f;
/// Pictures are drawn at 100 SVG px per world unit; this is the ground picture's tile.
/// The ground picture is 4 x 2.5 units; it is drawn 3 units deep (a little stretched), so that the
/// ground reaches the bottom of the screen under the road the camera keeps above the keys.
inline constexpr float kGroundTileWidth = 4.0f;
inline constexpr float kGroundArtHeight = 3.0f;
/// Under a piece of ground drawn that deep, the picture goes on this much deeper, mirrored so that it
/// joins without a seam: a view widened for the road ahead or for a high jump still has ground down
/// to its bottom edge.
inline constexpr float kGroundDeepHeight = 6.0f;
inline constexpr float kGroundEdgeWidth = 0.5f;
inline constexpr float kCoinRadius = 0.3f;
}  // namespace course_layout

/// Kinds of moving object handed to CourseHooks::on_moving_object (the run's moveObjectType values).
enum class CourseMoveKind : int { none = 0, train = 1, car = 2, truck = 3, animal = 4 };

struct CourseHooks {
    /// The block's one moving object, once built (its Animator holds the path, frozen at speed 0).
    std::function<void(pd::Object& block, pd::Object& move_object, int kind)> on_moving_object;
    /// Every food item (tag "Food").
    std::function<void(pd::Object& food)> on_food;
    /// Every animal: its sprite child "1" and the animal object itself.
    std::function<void(pd::Object& animal_sprite_child_1, pd::Object& animal)> on_animal;
};

struct StageCourses {
    pd::Prefab start;
    std::vector<pd::Prefab> blocks;
    pd::Prefab end;
};

/// One collision outline of the floors: a closed loop, or an open chain where a block end cut it.
struct FloorChain {
    std::vector<pd::Vec2> points;
    bool loop = true;
};

/// Floor outlines from floor polygons (any winding): touching polygons are merged into one loop,
/// every loop runs counter-clockwise (surfaces face outward), and edges lying on x = 0 or
/// x = `block_width` are dropped, so a block's ground continues into its neighbour's with no wall
/// at the join. Open chains always have at least three points.
std::vector<FloorChain> floor_chains(std::vector<std::vector<pd::Vec2>> polygons, float block_width);

/// A block template built from a map; `stage` (1-3) picks the ground pictures.
pd::Prefab build_course_prefab(const pd::TiledMap& map, int stage, const CourseHooks& hooks, const std::string& name);

/// Reads assets/courses/stage<N>/start.json, block_*.json (in number order) and end.json.
/// Stages outside 1-3 read stage 3. Unreadable course blocks are left out (and logged); an
/// unreadable start or end map gives a bare block with only its "begin" marker.
StageCourses load_stage_courses(int stage, const CourseHooks& hooks);
