#pragma once
// Where the game's framed pictures have their title band and their inner frame, and the parts of a
// UI dump (what `dump-ui` reports, pd::Ui::dump) that stand on neither: a part on a frame's line.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace panel_frames {

/// A framed picture, drawn stretched: its title band and its inner frame, as shares of its size.
struct FrameArt {
    const char* sprite;
    float band_bottom;
    float inner_left, inner_right, inner_top, inner_bottom;
};
inline constexpr FrameArt kArts[] = {
    {"ui/panel.svg", 150.0f / 800, 40.0f / 1200, 1160.0f / 1200, 184.0f / 800, 734.0f / 800},
    {"ui/panel_small.svg", 120.0f / 500, 40.0f / 900, 860.0f / 900, 154.0f / 500, 434.0f / 500},
};

inline const FrameArt* art_of(const std::string& sprite) {
    for (const FrameArt& a : kArts)
        if (sprite == a.sprite) return &a;
    return nullptr;
}

inline bool under(const std::string& path, const std::string& prefix) { return path.rfind(prefix, 0) == 0; }

/// The parts of the shown framed panels that lie on neither the band nor inside the inner frame
/// with `margin` (a share of the panel's height) to spare, each with its rect and its panel's.
/// A panel's parts are the objects placed on its body and the buttons on those (a card's Play, a
/// key in a group of keys);
/// a title or a picture inside a button goes with it, and what a list scrolls may pass the frame
/// (the list clips it). A framed card on a panel is one part of it, not a panel of its own. A part
/// whose name is in `overhanging` hangs over the frame on purpose (a rosette pinned on a corner).
inline std::vector<std::string> misplaced(const std::vector<pd::UiDumpEntry>& dump, float margin,
                                          const std::vector<std::string>& overhanging = {}) {
    std::vector<std::string> out;
    std::vector<std::string> framed, lists;
    for (const pd::UiDumpEntry& e : dump) {
        if (art_of(e.sprite)) framed.push_back(e.path + "/");
        if (std::count(e.kinds.begin(), e.kinds.end(), "ScrollRect")) lists.push_back(e.path + "/");
    }
    auto inside_any = [](const std::vector<std::string>& prefixes, const std::string& path) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return under(path, p); });
    };
    for (const pd::UiDumpEntry& body : dump) {
        const FrameArt* art = art_of(body.sprite);
        if (!art || inside_any(framed, body.path) || inside_any(lists, body.path)) continue;
        const pd::Rect& b = body.rect;
        const float m = margin * b.h;
        const float band = b.y + art->band_bottom * b.h;
        const pd::Rect inner{b.x + art->inner_left * b.w + m, b.y + art->inner_top * b.h + m,
                             (art->inner_right - art->inner_left) * b.w - 2 * m,
                             (art->inner_bottom - art->inner_top) * b.h - 2 * m};
        const std::string prefix = body.path + "/";
        for (const pd::UiDumpEntry& part : dump) {
            if (!under(part.path, prefix)) continue;
            const std::string rest = part.path.substr(prefix.size());
            const bool on_body = rest.find('/') == std::string::npos;
            if (!on_body && !part.clickable) continue;
            if (part.kinds.empty()) continue;  // a group that only holds others: they are checked themselves
            if (inside_any(lists, part.path)) continue;
            if (std::count(overhanging.begin(), overhanging.end(), rest.substr(0, rest.find('/')))) continue;
            const pd::Rect& r = part.rect;
            const float slack = 0.5f;  // pixels: rounding of the layout
            const bool in_band =
                r.y >= b.y - slack && r.y + r.h <= band + slack && r.x >= b.x - slack && r.x + r.w <= b.x + b.w + slack;
            const bool inside = r.x >= inner.x - slack && r.y >= inner.y - slack &&
                                r.x + r.w <= inner.x + inner.w + slack && r.y + r.h <= inner.y + inner.h + slack;
            if (!in_band && !inside)
                out.push_back(part.path + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                              std::to_string(r.w) + "x" + std::to_string(r.h) + ", inner frame " +
                              std::to_string(inner.x) + "," + std::to_string(inner.y) + " " + std::to_string(inner.w) +
                              "x" + std::to_string(inner.h));
        }
    }
    return out;
}

/// How many framed panels show.
inline int framed_count(const std::vector<pd::UiDumpEntry>& dump) {
    int n = 0;
    for (const pd::UiDumpEntry& e : dump) n += art_of(e.sprite) != nullptr;
    return n;
}

}  // namespace panel_frames
