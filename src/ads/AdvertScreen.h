#pragma once
// The video advert on screen: while either network shows a video it covers the whole game with
// the video's picture, the network's name, the seconds left and a progress bar; the game beneath
// takes no pointer or key, its time stands still and its music is silent. When the video ends it
// goes away and the game goes on as it was; the network's result then shows in a dialog. A pad
// closes it as a finger does: A with the ring on the close button, or B or Back.
#include <string>

#include "core/ExecutionOrder.h"
#include "platform/Object.h"
#include "platform/ui/Graphic.h"

namespace pd {
class AdOverlay;
}

class AdvertScreen final : public pd::Component {
public:
    static constexpr int execution_order = order::AdvertScreen;
    static inline pd::Ref<AdvertScreen> Instance;

    /// The full-screen cover (it catches every pointer), the countdown, the network's name and the progress bar.
    pd::Ref<pd::Object> cover;
    pd::Ref<pd::Text> secondsText, networkText;
    pd::Ref<pd::Image> progress;
    /// The cover's close button: a pad's ring stands on it, A presses it, B or Back does as well.
    pd::Ref<pd::Object> closeButton;
    /// Display names of the two networks.
    std::string rewarded_name, placement_name;

    void awake() override;
    void update() override;
    void on_destroy() override;

    /// The cover's close button: the video ends now, unwatched.
    void ONCLICK_close();
    bool playing() const { return overlay_ != nullptr; }
    /// "rewarded" or "placement" while a video plays, else empty.
    std::string network() const;
    float seconds_left() const;

private:
    pd::AdOverlay* showing() const;
    void begin(pd::AdOverlay& overlay);
    /// The pad's presses on the cover: A on the ringed close button, B or Back.
    void close_with_the_pad();
    void end();

    pd::AdOverlay* overlay_ = nullptr;
    float length_ = 0;
    float time_scale_before_ = 1;
    int report_id_ = 0;
    /// The pad's ring was shown on the close button last frame (a first press only shows it).
    bool ring_on_close_ = false;
};
