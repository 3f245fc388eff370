/*
 * Turns the JSON text of an orthogonal Tiled map into a TiledMap in block-local units.
 * load_tiled_map reads the file and hands its text to parse_tiled_map, which checks the header,
 * fixes the pixel-to-unit frame and then walks the layers down to the objects and their
 * properties. One Reader goes along the whole walk and keeps the first fault; a helper that fails
 * returns false, its callers pass that up at once, and the result is an empty map instead of a
 * partial one. Details that can be ignored give a warning and parsing goes on.
 */
#include "platform/TiledMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/ReadFile.h"

namespace pd {

using nlohmann::json;

// ---- properties ------------------------------------------------------------------------

std::string TiledProperties::string_or(const std::string& name, const std::string& fallback) const {
    auto it = values.find(name);
    if (it == values.end()) return fallback;
    // Only a stored text counts: a whole number, a real or a bool gives the fallback, the same as
    // a missing name.
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

double TiledProperties::number_or(const std::string& name, double fallback) const {
    auto it = values.find(name);
    if (it == values.end()) return fallback;
    if (const auto* d = std::get_if<double>(&it->second)) return *d;
    // The parser stores whole numbers of 32 bits at most, which a double holds exactly.
    if (const auto* i = std::get_if<int64_t>(&it->second)) return static_cast<double>(*i);
    return fallback;
}

int64_t TiledProperties::int_or(const std::string& name, int64_t fallback) const {
    auto it = values.find(name);
    if (it == values.end()) return fallback;
    if (const auto* i = std::get_if<int64_t>(&it->second)) return *i;
    if (const auto* d = std::get_if<double>(&it->second)) {
        // The fraction is cut toward zero before the check, so 2.9 reads as 2 and -2.9 as -2. A
        // result that num::whole turns down falls through to the fallback.
        if (const auto w = num::whole(std::trunc(*d))) return *w;
    }
    return fallback;
}

bool TiledProperties::bool_or(const std::string& name, bool fallback) const {
    auto it = values.find(name);
    if (it == values.end()) return fallback;
    // No conversion here: the whole number 1 or the text "true" gives the fallback.
    if (const auto* b = std::get_if<bool>(&it->second)) return *b;
    return fallback;
}

// Linear search in which the first match wins, since ids are not checked for duplicates when read.
// Objects without an id carry 0, so find(0) gives the first of those. The pointer leads into the
// objects vector and goes stale when that vector changes or the map goes away.
const TiledObject* TiledMap::find(int id) const {
    for (const auto& o : objects)
        if (o.id == id) return &o;
    return nullptr;
}

// ---- parsing ---------------------------------------------------------------------------

namespace {

// Course numbers are pixels: anything past a thousand million is a broken file, and keeping
// within it lets every sum and product below stay well inside a float.
constexpr double kLimit = 1e9;
// The same limit written out for fault texts; nothing ties it to kLimit, so the two must be
// changed together.
constexpr const char* kLimitText = "1000000000";
// Both ends are included; NaN and the infinities are out.
bool in_range(double v) { return std::isfinite(v) && v >= -kLimit && v <= kLimit; }

/// Collects the first fault; parsing stops caring once there is one.
struct Reader {
    std::string source;
    // Empty while nothing went wrong; otherwise the text that parse_tiled_map logs.
    std::string fault;

    // Returns false in every case, so that a check can record its fault and leave in one
    // statement. A later fault does not replace the first one.
    bool fail(const std::string& what) {
        if (fault.empty()) fault = what;
        return false;
    }
    // Logged at once and not kept in fault, so a warning does not stop the parsing.
    void warn(const std::string& what) const { log::warning("course: " + source + ": " + what); }

    // An absent key leaves out as it was, so the caller's start value is the default, unless the
    // key is required. On a range fault out has already been written, so it must not be used after
    // a false.
    bool number(const json& j, const char* key, double& out, bool required, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return required ? fail(where + ": no \"" + key + "\"") : true;
        if (!it->is_number()) return fail(where + ": \"" + key + "\" is not a number");
        out = it->get<double>();
        if (!in_range(out)) return fail(where + ": \"" + key + "\" is not within -" + kLimitText + " to " + kLimitText);
        return true;
    }
    /// A whole number within lo..hi (sizes, ids): neither a fraction nor a huge value is cast.
    bool whole(const json& j, const char* key, int& out, int lo, int hi, bool required, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return required ? fail(where + ": no \"" + key + "\"") : true;
        if (!it->is_number()) return fail(where + ": \"" + key + "\" is not a number");
        // Reading a double first lets 32.0 pass as 32, while 32.5 or 1e12 comes back empty and
        // becomes a fault; out is written only on success.
        const auto w = num::whole(it->get<double>(), lo, hi);
        if (!w)
            return fail(where + ": \"" + key + "\" is not a whole number within " + std::to_string(lo) + " to " +
                        std::to_string(hi));
        out = *w;
        return true;
    }
    bool text(const json& j, const char* key, std::string& out, const std::string& where) {
        auto it = j.find(key);
        // Absent and null both keep the caller's default and count as success.
        if (it == j.end() || it->is_null()) return true;
        if (!it->is_string()) return fail(where + ": \"" + key + "\" is not text");
        out = it->get<std::string>();
        return true;
    }
    bool flag(const json& j, const char* key, bool& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        // Unlike in text(), a null is a fault here, because it is not a boolean.
        if (!it->is_boolean()) return fail(where + ": \"" + key + "\" is not true or false");
        out = it->get<bool>();
        return true;
    }

    // The type entry decides which JSON type is accepted and which alternative of TiledValue is
    // stored. One wrong value fails the whole map, but an unknown type is only skipped with a
    // warning. A name that comes twice keeps its later value.
    bool properties(const json& j, TiledProperties& out, const std::string& where) {
        auto it = j.find("properties");
        if (it == j.end()) return true;
        if (!it->is_array()) return fail(where + ": \"properties\" is not a list");
        for (const json& p : *it) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
                return fail(where + ": a property without a name or value");
            const std::string name = p["name"].get<std::string>();
            // An entry with no type, or a null one, is taken as a string.
            std::string type = "string";
            if (!text(p, "type", type, where)) return false;
            const json& v = p["value"];
            if (type == "int" || type == "object") {
                // The is_number test must come first, since get throws on a text or a list.
                const auto w = v.is_number() ? num::whole(v.get<double>()) : std::nullopt;
                if (!w) return fail(where + ": property \"" + name + "\" is not a whole number within 32 bits");
                // The cast picks the int64_t alternative, which int_or and number_or look for.
                out.values[name] = static_cast<int64_t>(*w);
            } else if (type == "float") {
                if (!v.is_number()) return fail(where + ": property \"" + name + "\" is not a number");
                if (!in_range(v.get<double>()))
                    return fail(where + ": property \"" + name + "\" is not within -" + kLimitText + " to " +
                                kLimitText);
                out.values[name] = v.get<double>();
            } else if (type == "bool") {
                if (!v.is_boolean()) return fail(where + ": property \"" + name + "\" is not true or false");
                out.values[name] = v.get<bool>();
            } else if (type == "string" || type == "file" || type == "color") {
                if (!v.is_string()) return fail(where + ": property \"" + name + "\" is not text");
                out.values[name] = v.get<std::string>();
            } else {
                warn(where + ": property \"" + name + "\" of type " + type + " ignored");
            }
        }
        return true;
    }
};

// What a pixel position needs to become a block-local one: the map's pixel height, to turn y over,
// and the pixels per unit. With 672 and 32, pixel (64, 544) gives x = 2 and y = -7.6 + (672 - 544)
// / 32 = -3.6.
struct MapFrame {
    float height_px;
    float ppu;
    Vec2 local(double px, double py) const {
        return tiled_to_local({static_cast<float>(px), static_cast<float>(py)}, height_px, ppu);
    }
};

// The points in the file are relative to the object's position (ox, oy) with y down, so the sum is
// made in pixels before the conversion. out is appended to, not cleared.
bool read_points(Reader& r, const json& list, double ox, double oy, const MapFrame& f, std::vector<Vec2>& out,
                 const std::string& where) {
    if (!list.is_array()) return r.fail(where + ": points are not a list");
    for (const json& p : list) {
        if (!p.is_object()) return r.fail(where + ": a point is not an object");
        double x = 0, y = 0;
        if (!r.number(p, "x", x, true, where) || !r.number(p, "y", y, true, where)) return false;
        out.push_back(f.local(ox + x, oy + y));
    }
    return true;
}

// The list must not be empty, since its first point seeds both corners; read_object checks the
// count before it calls. Points (2, 1), (5, -1) and (3, 4) give x 2, y -1, width 3, height 5.
Rect bounds_of(const std::vector<Vec2>& pts) {
    float x0 = pts.front().x, x1 = x0, y0 = pts.front().y, y1 = y0;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool read_object(Reader& r, const json& j, const std::string& layer, const MapFrame& f, TiledObject& o) {
    if (!j.is_object()) return r.fail("layer \"" + layer + "\": an object is not an object");
    // The id is optional and read first, since the later messages name the object by it.
    o.id = 0;
    if (!r.whole(j, "id", o.id, 0, std::numeric_limits<int>::max(), false, "layer \"" + layer + "\"")) return false;
    o.layer = layer;
    const std::string where = "object " + std::to_string(o.id);
    if (!r.text(j, "name", o.name, where) || !r.text(j, "type", o.type, where)) return false;
    // Looked at only when type gave nothing, so an object with both keeps its type.
    if (o.type.empty() && !r.text(j, "class", o.type, where)) return false;
    if (j.contains("template")) r.warn(where + ": object templates are not supported; its own fields are used");
    double x = 0, y = 0, w = 0, h = 0, rotation = 0;
    if (!r.number(j, "x", x, true, where) || !r.number(j, "y", y, true, where) ||
        !r.number(j, "width", w, false, where) || !r.number(j, "height", h, false, where) ||
        !r.number(j, "rotation", rotation, false, where) || !r.flag(j, "visible", o.visible, where))
        return false;
    if (w < 0 || h < 0) return r.fail(where + ": negative size");
    if (rotation != 0) r.warn(where + ": rotation ignored");
    // a tile object hangs up from its position
    if (j.contains("gid")) y -= h;
    bool point = false, ellipse = false;
    if (!r.flag(j, "point", point, where) || !r.flag(j, "ellipse", ellipse, where)) return false;
    // Point lists win over the point and ellipse flags, and a polygon wins over a polyline, so an
    // object gets exactly one shape. Whatever is left is a rectangle.
    if (j.contains("polygon") || j.contains("polyline")) {
        const bool polygon = j.contains("polygon");
        o.shape = polygon ? TiledShape::Polygon : TiledShape::Polyline;
        if (!read_points(r, j[polygon ? "polygon" : "polyline"], x, y, f, o.points, where)) return false;
        // The count also keeps an empty list away from bounds_of.
        if (o.points.size() < (polygon ? 3u : 2u)) return r.fail(where + ": too few points");
        o.bounds = bounds_of(o.points);
    } else if (point) {
        o.shape = TiledShape::Point;
        const Vec2 p = f.local(x, y);
        o.points = {p};
        o.bounds = {p.x, p.y, 0, 0};
    } else {
        o.shape = ellipse ? TiledShape::Ellipse : TiledShape::Rectangle;
        // The position is the top-left corner with y down, so the bottom edge lies at y + h. In a
        // map 672 px high with 32 px tiles, x 32, y 480, width 64 and height 32 put the bottom at
        // 512, so the box starts at (1, -2.6) and measures 2 by 1.
        const Vec2 bottom_left = f.local(x, y + h);
        o.bounds = {bottom_left.x, bottom_left.y, static_cast<float>(w) / f.ppu, static_cast<float>(h) / f.ppu};
    }
    return r.properties(j, o.properties, where);
}

// Calls itself for a group with the joined name as the new prefix, so the layer "coins" in the
// group "easy" is read as "easy/coins".
bool read_layers(Reader& r, const json& layers, const std::string& prefix, const MapFrame& f, TiledMap& map) {
    if (!layers.is_array()) return r.fail("\"layers\" is not a list");
    for (const json& l : layers) {
        if (!l.is_object()) return r.fail("a layer is not an object");
        std::string name, type;
        if (!r.text(l, "name", name, "layer") || !r.text(l, "type", type, "layer \"" + name + "\"")) return false;
        const std::string full = prefix.empty() ? name : prefix + "/" + name;
        if (type == "group") {
            // A group without a list counts as empty, not as a fault; the same goes for an object
            // layer without objects below.
            if (!l.contains("layers")) continue;
            if (!read_layers(r, l["layers"], full, f, map)) return false;
        } else if (type == "objectgroup") {
            double dx = 0, dy = 0;
            if (!r.number(l, "offsetx", dx, false, "layer \"" + full + "\"") ||
                !r.number(l, "offsety", dy, false, "layer \"" + full + "\""))
                return false;
            if (dx != 0 || dy != 0) r.warn("layer \"" + full + "\": layer offset ignored");
            if (!l.contains("objects")) continue;
            if (!l["objects"].is_array()) return r.fail("layer \"" + full + "\": \"objects\" is not a list");
            for (const json& jo : l["objects"]) {
                TiledObject o;
                // The object joins the map only after it was read whole.
                if (!read_object(r, jo, full, f, o)) return false;
                map.objects.push_back(std::move(o));
            }
        }
        // tile and image layers are the designer's reference drawings; the game ignores them
    }
    return true;
}

}  // namespace

TiledMap parse_tiled_map(std::string_view json_text, std::string_view source) {
    Reader r{std::string(source), {}};
    TiledMap map;
    map.source = r.source;
    // Logs the fault and hands back a new map with nothing but its source, so what was gathered so
    // far does not get out.
    auto bad = [&](const std::string& what) {
        log::error("course: " + r.source + ": " + what);
        TiledMap empty;
        empty.source = r.source;
        return empty;
    };
    // The last two arguments mean no callback and no exceptions: broken JSON comes back as a
    // discarded value, tested next, instead of a throw.
    const json doc = json::parse(json_text.begin(), json_text.end(), nullptr, false);
    if (doc.is_discarded()) return bad("not valid JSON");
    if (!doc.is_object()) return bad("not a Tiled map");
    // These start values apply when the keys are absent: a finite orthogonal map.
    std::string type = "map", orientation = "orthogonal";
    bool infinite = false;
    if (!r.text(doc, "type", type, "map") || !r.text(doc, "orientation", orientation, "map") ||
        !r.flag(doc, "infinite", infinite, "map"))
        return bad(r.fault);
    if (type != "map") return bad("not a Tiled map");
    if (orientation != "orthogonal") return bad("only orthogonal maps are supported");
    if (infinite) return bad("infinite maps are not supported");
    // a block is at most a few hundred tiles long and its tiles a few hundred pixels
    constexpr int kMaxTiles = 100000, kMaxTilePixels = 4096;
    int w = 0, h = 0, tw = 0, th = 0;
    // The lower limit of 1 also keeps the tile width, a divisor further down, from being zero.
    if (!r.whole(doc, "width", w, 1, kMaxTiles, true, "map") || !r.whole(doc, "height", h, 1, kMaxTiles, true, "map") ||
        !r.whole(doc, "tilewidth", tw, 1, kMaxTilePixels, true, "map") ||
        !r.whole(doc, "tileheight", th, 1, kMaxTilePixels, true, "map"))
        return bad(r.fault);
    if (tw != th) r.warn("tiles are not square; one tile width is taken as one unit");
    map.width_tiles = w;
    map.height_tiles = h;
    map.tile_width = tw;
    map.tile_height = th;
    map.width = static_cast<float>(w);
    // The pixel height over the tile width, since one tile width is one unit: 21 tiles of 32 by 32
    // give 21, of 32 by 16 give 10.5. The cast comes first so that the fraction is kept.
    map.height = static_cast<float>(static_cast<double>(h) * th / tw);
    // Both axes are scaled by the tile width, so shapes keep their proportions even when tiles are
    // not square.
    const MapFrame frame{static_cast<float>(static_cast<double>(h) * th), static_cast<float>(tw)};
    if (!r.properties(doc, map.properties, "map")) return bad(r.fault);
    if (!doc.contains("layers")) return bad("no \"layers\"");
    if (!read_layers(r, doc["layers"], "", frame, map)) return bad(r.fault);
    // Set only after the last read succeeded, so valid stands for a complete map.
    map.valid = true;
    return map;
}

// A failed read gives the same result as a malformed map, an empty one with its source set, so
// callers have just valid to check. The path doubles as the source name in messages.
TiledMap load_tiled_map(const std::string& path) {
    std::string text, error;
    if (!read_file_limited(path, text, error)) {
        log::error("course: " + path + ": " + error);
        TiledMap empty;
        empty.source = path;
        return empty;
    }
    return parse_tiled_map(text, path);
}

}  // namespace pd
