/*
 * Turns the stage data file into a list of Stage records and answers lookups on it. read_table
 * fills each gap with a default made from the stage's number; all loads the table on first use and
 * keeps it, and the lookups go through all. The list has at least one stage, which find_or_first
 * relies on.
 */
#include "core/Stages.h"

#include "platform/Assets.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Sprite.h"

namespace stages {
namespace {

// An unknown word falls back to the far layer; "far2" sits one step in front of it.
int sorting_layer(const std::string& draw) {
    if (draw == "sky") return pd::kLayerSky;
    if (draw == "far2") return pd::kLayerFar + 1;
    if (draw == "near") return pd::kLayerNear;
    return pd::kLayerFar;
}

// Each half falls back on its own: if only ".0" is present, as 50, a size with the fallback {40,
// 8} reads as {50, 8}.
pd::Vec2 pair(const pd::DataFile& f, const std::string& path, pd::Vec2 fallback) {
    return {f.get_float(path + ".0", fallback.x), f.get_float(path + ".1", fallback.y)};
}

Layer read_layer(const pd::DataFile& f, const std::string& at) {
    Layer l;
    l.object = f.get_string(at + ".object", "");
    l.picture = f.get_string(at + ".picture", "");
    l.size = pair(f, at + ".size", {40, 8});
    l.y = f.get_float(at + ".y", 0);
    l.sorting_layer = sorting_layer(f.get_string(at + ".draw", "far"));
    l.repeat = f.get_bool(at + ".repeat", false);
    l.tile = f.get_float(at + ".tile", 0);
    l.scroll = f.get_string(at + ".scroll", "");
    l.scaled = f.get_bool(at + ".scaled", false);
    l.card = pair(f, at + ".card", {800, 160});
    return l;
}

}  // namespace

std::vector<Stage> read_table(const pd::DataFile& f) {
    std::vector<Stage> out;
    const size_t n = f.size("stages");
    for (size_t i = 0; i < n; ++i) {
        const std::string at = "stages." + std::to_string(i);
        Stage s;
        // The number comes from the position, so entry 0 is stage 1 and defaults to
        // "courses/stage1". Reordering the file changes which scores and courses the defaults
        // point to.
        s.number = static_cast<int>(i) + 1;
        const std::string number = std::to_string(s.number);
        s.course = f.get_string(at + ".course", "courses/stage" + number);
        s.art = f.get_string(at + ".art", "stage" + number);
        s.sky = read_layer(f, at + ".sky");
        if (s.sky.object.empty()) s.sky.object = "sky_stage" + number;
        // Replaces whatever read_layer took from "draw", which would be the far layer if the word
        // is missing.
        s.sky.sorting_layer = pd::kLayerSky;
        for (size_t k = 0, m = f.size(at + ".layers"); k < m; ++k) {
            s.layers.push_back(read_layer(f, at + ".layers." + std::to_string(k)));
            if (s.layers.back().object.empty())
                s.layers.back().object = "stage" + number + "_layer" + std::to_string(k + 1);
        }
        s.music = f.get_string(at + ".music", "play_bgm.wav");
        s.clear_achievement = f.get_string(at + ".clear_achievement", "");
        s.best_score_key = f.get_string(at + ".best_score_key", "Best_score_stage" + number);
        s.name_term = f.get_string(at + ".name_term", "label_stage" + number + "_name");
        s.lock = f.get_string(at + ".lock", "");
        // a lock is a flag of its own in the save, never one of the player's other values
        if (!s.lock.empty() && s.lock.rfind("Unlock_stage", 0) != 0) {
            pd::log::error("stages: stage " + number + "'s lock \"" + s.lock +
                           "\" is not named Unlock_stage...; the stage is open");
            s.lock.clear();
        }
        s.price = f.get_int(at + ".price", 0);
        out.push_back(std::move(s));
    }
    // Keeps the table from being empty, so front() in find_or_first has an element.
    if (out.empty()) {
        pd::log::error("stages: no stages in the table; playing one stage from courses/stage1");
        Stage s;
        s.number = 1;
        s.course = "courses/stage1";
        s.art = "stage1";
        s.music = "play_bgm.wav";
        s.best_score_key = "Best_score_stage1";
        s.name_term = "label_stage1_name";
        out.push_back(std::move(s));
    }
    return out;
}

const std::vector<Stage>& all() {
    // A local static is initialised once, on the first call. The table is const afterwards, so the
    // pointers and references handed out by the lookups stay valid.
    static const std::vector<Stage> table =
        read_table(pd::DataFile::load(pd::assets_dir() + "/data/stages.json", "stages"));
    return table;
}

int count() { return static_cast<int>(all().size()); }

const Stage* find(int number) {
    // The range is checked before the index is formed: 0 and count() + 1 both give nullptr.
    return number >= 1 && number <= count() ? &all()[static_cast<size_t>(number - 1)] : nullptr;
}

const Stage& find_or_first(int number) {
    const Stage* s = find(number);
    return s ? *s : all().front();
}

// An empty lock gives nullptr instead of matching the first open stage. If two stages share a
// lock, the earlier one is returned.
const Stage* locked_by(const std::string& lock) {
    for (const Stage& s : all())
        if (!lock.empty() && s.lock == lock) return &s;
    return nullptr;
}

}  // namespace stages
