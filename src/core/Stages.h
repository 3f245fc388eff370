#pragma once
// The stages, read once from assets/data/stages.json: for each, where its course and pictures
// are, its sky and scenery layers, the run's tune, the achievement a clear counts, the key of its
// best score, its name, and what opens it. A stage's number is its place in the table (1, 2, ...);
// Game::current_stage holds that number. Every bound on a stage number reads count().
#include <string>
#include <vector>

#include "platform/Math.h"

namespace pd {
class DataFile;
}

namespace stages {

/// A picture of the run's scenery, hung from the camera.
struct Layer {
    std::string object;   ///< the scenery object's name ("background1")
    std::string picture;  ///< under the stage's art folder ("layer1.svg")
    pd::Vec2 size;        ///< world units
    float y = 0;          ///< height in the camera's view
    int sorting_layer = 0;
    bool repeat = false;  ///< four copies side by side that the run scrolls (else one, standing)
    float tile = 0;       ///< a standing picture repeated every so many units, 0 for once
    std::string scroll;   ///< the run's step it scrolls at: "far", "middle", "near", or "" for none
    bool scaled = false;  ///< the repeat length follows the copies' own scale
    pd::Vec2 card;        ///< its size in the stage panel's picture, in canvas pixels
};

struct Stage {
    int number = 0;
    std::string course;             ///< folder of its course blocks under the assets ("courses/stage1")
    std::string art;                ///< folder of its pictures under art/ ("stage1")
    Layer sky;                      ///< the sky (picture and name; its size is the run's)
    std::vector<Layer> layers;      ///< back to front
    std::string music;              ///< the run's tune ("play_bgm.wav")
    std::string clear_achievement;  ///< the Achievement_ID name a clear counts, "" for none
    std::string best_score_key;     ///< "Best_score_stage1"
    std::string name_term;          ///< "label_stage1_name"
    std::string lock;               ///< the saved flag that opens it ("Unlock_stage..."), "" when open
    int price = 0;                  ///< diamonds to open it
};

/// The stages a table lists, in order. An empty one is logged and reads as one stage; a lock not
/// named "Unlock_stage..." is logged and left out (the stage is open).
std::vector<Stage> read_table(const pd::DataFile& table);
/// Every stage, in order: read_table of assets/data/stages.json, once.
const std::vector<Stage>& all();
/// How many stages there are (at least 1).
int count();
/// The stage of that number, or nullptr when there is none.
const Stage* find(int number);
/// The stage of that number, or the first one when there is none.
const Stage& find_or_first(int number);
/// The stage opened by the saved flag `lock` ("Unlock_stage_c"), or nullptr.
const Stage* locked_by(const std::string& lock);

}  // namespace stages
