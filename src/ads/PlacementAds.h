#pragma once
// The second advert network's rewarded videos, asked only when the first has none loaded.
#include <string>

#include "core/Events.h"
#include "core/ExecutionOrder.h"
#include "platform/Adverts.h"
#include "platform/Object.h"

class PlacementAds final : public pd::Component, public events::PlacementVideos {
public:
    static constexpr int execution_order = order::PlacementAds;
    static inline pd::Ref<PlacementAds> Instance;

    bool startVideo = false;
    const std::string placementId = "rewardedVideo";

    void awake() override;
    void update() override;
    void on_destroy() override;
    void ShowAd() override;
    void HandleShowResult(pd::ShowResult result);
};
