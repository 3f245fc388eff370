/*
 * Covers the game while a network shows a video and gives it back afterwards. Each update asks the
 * networks which overlay is showing and compares it with the one remembered: a change runs end()
 * for the old and begin() for the new, and otherwise the countdown, the bar and the pad are
 * served. begin() and end() are a pair, since the first saves the time scale that the second
 * restores.
 */
#include "ads/AdvertScreen.h"

#include <algorithm>
#include <cmath>

#include "ads/AdNetworks.h"
#include "core/Events.h"
#include "core/TermKeys.h"
#include "platform/Adverts.h"
#include "platform/Input.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Report.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/SimulatedAdverts.h"

void AdvertScreen::awake() {
    if (!pd::Instance<AdvertScreen>::claim(Instance, *this)) return;
    object().keep_across_loads();
    if (cover) cover->set_active(false);
    report_id_ = pd::reporters().add([this](pd::ReportNode& root) {
        pd::ReportNode& a = root["advert"];
        a.set("playing", playing());
        a.set("network", network());
        a.set("seconds_left", seconds_left());
    });
}

void AdvertScreen::on_destroy() {
    // An instance that failed its claim in awake() registered no report and must not clear the
    // Instance that belongs to another.
    if (Instance.get() != this) return;
    // Destroyed in mid-video, the game would otherwise keep a time scale of 0 and blocked keys.
    if (overlay_) end();
    pd::reporters().remove(report_id_);
    Instance.reset();
}

pd::AdOverlay* AdvertScreen::showing() const {
    AdNetworks& n = ad_networks();
    // The rewarded network is asked first, so it wins if both show. An absent network, or one
    // without an overlay, casts to null and is passed over.
    for (pd::AdOverlay* o :
         {dynamic_cast<pd::AdOverlay*>(n.rewarded.get()), dynamic_cast<pd::AdOverlay*>(n.placement.get())})
        if (o && o->showing()) return o;
    return nullptr;
}

std::string AdvertScreen::network() const {
    if (!overlay_) return "";
    return overlay_ == dynamic_cast<pd::AdOverlay*>(ad_networks().rewarded.get()) ? "rewarded" : "placement";
}

float AdvertScreen::seconds_left() const { return overlay_ ? overlay_->seconds_left() : 0.0f; }

void AdvertScreen::update() {
    pd::AdOverlay* now = showing();
    // When one video directly follows another, end() runs first, so begin() saves the game's own
    // time scale and not the 0 set for the earlier video.
    if (now != overlay_) {
        if (overlay_) end();
        if (now) begin(*now);
    }
    if (!overlay_) {
        ring_on_close_ = false;
        return;
    }
    close_with_the_pad();
    if (!overlay_) return;
    const float left = overlay_->seconds_left();
    const pd::Localisation& loc = world().localisation();
    if (secondsText)
        secondsText->set_text(std::to_string(static_cast<int>(std::ceil(left))) + loc.text(terms::label_advert_left));
    // With a length of 15 and 6 seconds left the bar stands at 1 - 6/15 = 0.6.
    if (progress) progress->fill_amount = length_ > 0 ? std::clamp(1 - left / length_, 0.0f, 1.0f) : 1.0f;
}

void AdvertScreen::begin(pd::AdOverlay& overlay) {
    overlay_ = &overlay;
    // The lower bound keeps the bar's division away from zero.
    length_ = std::max(overlay.seconds_left(), 0.001f);
    // the game stands still beneath the video: its time, its music, its keys; what a finger held lets go
    time_scale_before_ = world().time().time_scale;
    // Only scaled time stops. The wrappers advance the videos by unscaled time, so the countdown
    // goes on.
    world().time().time_scale = 0;
    world().input().release_all();
    world().input().keys_blocked = true;
    if (events::SoundPlayer* s = events::sound.get()) s->hold_music(true);
    // network() reads overlay_, which is why that is set at the top.
    const bool rewarded = network() == "rewarded";
    if (networkText)
        networkText->set_text(world().localisation().text(terms::label_advert_from) +
                              (rewarded ? rewarded_name : placement_name));
    if (cover) cover->set_active(true);
    pd::log::info("advert: a video plays (" + network() + ")");
}

void AdvertScreen::end() {
    // a simulated video's events come from a thread of their own: they are waited for here, so they are in
    // the main thread's queue by the next frame and a scripted run meets them on the same frame every time
    if (auto* simulated = dynamic_cast<pd::SimulatedRewardedAdNetwork*>(ad_networks().rewarded.get());
        simulated && overlay_ == static_cast<pd::AdOverlay*>(simulated))
        simulated->wait_for_events();
    overlay_ = nullptr;
    if (cover) cover->set_active(false);
    // A game that was already paused at 0 when the video began stays paused.
    world().time().time_scale = time_scale_before_;
    world().input().keys_blocked = false;
    if (events::SoundPlayer* s = events::sound.get()) s->hold_music(false);
    pd::log::info("advert: the video is over");
}

void AdvertScreen::close_with_the_pad() {
    const pd::Input& in = world().input();
    pd::Ui& ui = world().ui();
    // Last frame's value is kept before it is overwritten: an A press that only brings the ring up
    // finds false here and closes nothing.
    const bool ring_was_on_close = ring_on_close_;
    ring_on_close_ = ui.focus_shown && closeButton && ui.focused() == closeButton.get();
    // the game beneath hears none of the pad's presses: they are read here, where they land
    if (in.pad_down_under_cover(pd::PadButton::B) || in.pad_down_under_cover(pd::PadButton::Back))
        ONCLICK_close();
    else if (ring_was_on_close && in.pad_down_under_cover(pd::PadButton::A))
        ui.press_focus(world());
}

void AdvertScreen::ONCLICK_close() {
    // The cover stays until update() finds that the overlay no longer shows.
    if (overlay_) overlay_->close_pressed();
}
