#pragma once
// Maps drawn in the Tiled editor (JSON, orthogonal, object layers), read into plain structs in
// block-local world units.
//
// Coordinates: one tile is one world unit (the course maps use 32 px tiles). Tiled measures y
// down from the map's top edge; here y runs up and the map's BOTTOM edge is y = kTiledBottomY
// (-7.6), so a 21-tile map spans y -7.6 .. 13.4 and the standard walking surface lies four
// tiles above the bottom edge, at y = -3.6. x = 0 is the map's left edge.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Math.h"

namespace pd {

/// Block-local y of a map's bottom edge (world units).
inline constexpr float kTiledBottomY = -7.6f;

/// Tiled pixels -> block-local world units (y up). `map_height_px` is the map's height in pixels,
/// `pixels_per_unit` its tile size.
constexpr Vec2 tiled_to_local(Vec2 pixels, float map_height_px, float pixels_per_unit) {
    return {pixels.x / pixels_per_unit, kTiledBottomY + (map_height_px - pixels.y) / pixels_per_unit};
}

/// A custom property: string (also Tiled's file/color), whole number (also object references), real, bool.
using TiledValue = std::variant<std::string, int64_t, double, bool>;

struct TiledProperties {
    std::map<std::string, TiledValue> values;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    /// The value as text; numbers and bools are not converted.
    std::string string_or(const std::string& name, const std::string& fallback) const;
    /// Whole and real numbers both read as numbers; anything else gives the fallback.
    double number_or(const std::string& name, double fallback) const;
    int64_t int_or(const std::string& name, int64_t fallback) const;
    bool bool_or(const std::string& name, bool fallback) const;
};

enum class TiledShape { Rectangle, Point, Ellipse, Polygon, Polyline };

struct TiledObject {
    int id = 0;
    std::string name;
    /// Tiled's "type" (or "class" in the files of Tiled 1.9).
    std::string type;
    /// Name of the object layer it sits on (group names joined with '/').
    std::string layer;
    TiledShape shape = TiledShape::Rectangle;
    /// Bounding box in block-local units, y up: (x, y) is the bottom-left corner.
    /// Points have a zero-size box at the point; polygons and polylines the box of their points.
    Rect bounds;
    /// Polygon and polyline points in block-local units (absolute, not relative to the object),
    /// in the order drawn; a point object has its one point here; rectangles and ellipses none.
    std::vector<Vec2> points;
    TiledProperties properties;
    bool visible = true;

    /// Centre of the bounding box (the point itself for a point object).
    Vec2 centre() const { return {bounds.x + bounds.w / 2, bounds.y + bounds.h / 2}; }
};

struct TiledMap {
    /// False for a file that could not be read: then everything else is empty.
    bool valid = false;
    std::string source;
    int width_tiles = 0, height_tiles = 0;
    int tile_width = 0, tile_height = 0;
    /// Map size in world units.
    float width = 0, height = 0;
    TiledProperties properties;
    /// Every object of every object layer, layers in file order (groups depth first).
    std::vector<TiledObject> objects;

    const TiledObject* find(int id) const;
};

/// Parses Tiled JSON. A malformed map logs "course: <source>: ..." and gives an empty map.
TiledMap parse_tiled_map(std::string_view json_text, std::string_view source = "map");
/// Reads and parses a file; a missing file is logged like a malformed one.
TiledMap load_tiled_map(const std::string& path);

}  // namespace pd
