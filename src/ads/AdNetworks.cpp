/*
 * Holds the process's advert networks in one object and fills it with simulated ones, seeded
 * either by the caller or from the settings file.
 */
#include "ads/AdNetworks.h"

#include "platform/Assets.h"

AdNetworks& ad_networks() {
    static AdNetworks networks;
    return networks;
}

void AdNetworks::use_simulated(pd::SimulatedAdConfig rewarded_config, pd::SimulatedAdConfig placement_config) {
    AdNetworks& n = ad_networks();
    // The settings come first, because the placement network is built from their game id and
    // placements.
    n.settings = AdvertSettings::load(pd::assets_dir() + "/data/adverts.json");
    n.rewarded = std::make_unique<pd::SimulatedRewardedAdNetwork>(rewarded_config);
    n.placement =
        std::make_unique<pd::SimulatedPlacementAdNetwork>(placement_config, n.settings.game_id, n.settings.placements);
}

void AdNetworks::use_simulated_from_settings(uint64_t seed) {
    const AdvertSettings settings = AdvertSettings::load(pd::assets_dir() + "/data/adverts.json");
    pd::SimulatedAdConfig rewarded = settings.simulated_rewarded, placement = settings.simulated_placement;
    // two different streams from the one seed
    rewarded.seed = static_cast<uint32_t>(seed * 2654435761u + 1);
    // The cast keeps the low 32 bits: seed 0 gives 1 and 2, seed 1 gives 2654435762 and
    // 2654435763.
    placement.seed = static_cast<uint32_t>(seed * 2654435761u + 2);
    use_simulated(rewarded, placement);
}
