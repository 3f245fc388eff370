#pragma once
// The process's two advert networks, set up once by the application (or a test) and used by the
// two wrappers. Either may be absent: then no video comes from it.
#include <cstdint>
#include <memory>

#include "ads/AdvertSettings.h"
#include "platform/Adverts.h"
#include "platform/headless/SimulatedAdverts.h"

struct AdNetworks {
    std::unique_ptr<pd::RewardedAdNetwork> rewarded;
    std::unique_ptr<pd::PlacementAdNetwork> placement;
    AdvertSettings settings;
    /// Simulated networks for desktop play and headless runs, with the identifiers of the settings file.
    static void use_simulated(pd::SimulatedAdConfig rewarded_config = {}, pd::SimulatedAdConfig placement_config = {});
    /// Simulated networks that behave as the settings file says, their chances drawn from `seed` (the
    /// game's): the same seed and script give the same videos, fills and failures every time.
    static void use_simulated_from_settings(uint64_t seed);
};

/// The process's networks.
AdNetworks& ad_networks();
