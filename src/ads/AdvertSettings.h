#pragma once
// Identifiers of the two advert networks (assets/data/adverts.json).
#include <string>
#include <vector>

#include "platform/Adverts.h"
#include "platform/headless/SimulatedAdverts.h"

struct AdvertSettings {
    std::string app_id;                         ///< the rewarded network's application id
    std::string rewarded_video_unit_id;         ///< its rewarded-video advert unit
    std::vector<std::string> test_devices;      ///< development devices, 32 hexadecimal characters each
    std::string game_id;                        ///< what the placement network's own set-up reads
    std::vector<std::string> placements;        ///< placements set up on the placement network
    std::string rewarded_name, placement_name;  ///< the networks' names, shown over their videos
    /// How the simulated networks of desktop play and headless runs behave (their seeds come from the game's seed).
    pd::SimulatedAdConfig simulated_rewarded, simulated_placement;

    /// True for a text of exactly 32 hexadecimal characters.
    static bool is_device_id(const std::string& id);
    /// Reads the file; what is missing or malformed is logged and left empty (no adverts then load).
    static AdvertSettings load(const std::string& path);
};
