#pragma once
// The process's two advert networks, set up once by the application (or a test) and used by the
// two wrappers. Either may be absent: then no video comes from it.
#include <memory>

#include "platform/Adverts.h"
#include "ads/AdvertSettings.h"

struct AdNetworks {
    std::unique_ptr<pd::RewardedAdNetwork> rewarded;
    std::unique_ptr<pd::PlacementAdNetwork> placement;
    AdvertSettings settings;
    /// Simulated networks for desktop play and headless runs, with the identifiers of the settings file.
    static void use_simulated(pd::SimulatedAdConfig rewarded_config = {}, pd::SimulatedAdConfig placement_config = {});
};

/// The process's networks.
AdNetworks& ad_networks();
