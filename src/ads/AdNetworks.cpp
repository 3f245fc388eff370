#include "ads/AdNetworks.h"

#include "platform/Audio.h"

AdNetworks& ad_networks() {
    static AdNetworks networks;
    return networks;
}

void AdNetworks::use_simulated(pd::SimulatedAdConfig rewarded_config, pd::SimulatedAdConfig placement_config) {
    AdNetworks& n = ad_networks();
    n.settings = AdvertSettings::load(pd::assets_dir() + "/data/adverts.json");
    n.rewarded = std::make_unique<pd::SimulatedRewardedAdNetwork>(rewarded_config);
    n.placement = std::make_unique<pd::SimulatedPlacementAdNetwork>(placement_config, n.settings.game_id, n.settings.placements);
}
