#pragma once
// The two advert networks that serve rewarded videos (simulated ones for desktop play and tests
// live in platform/headless/SimulatedAdverts.h).
//
// The rewarded network keeps one shared video object: load it with a request and an advert
// unit, show it once loaded, and hear of the outcome through two events. Like real advert SDKs,
// it may raise those events on a thread of its own: a handler must hand its work to the main
// thread (MainThreadQueue) before it touches the game.
//
// The placement network shows a video for a named placement and reports one result, always on
// the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pd {

// --- the rewarded network ---------------------------------------------------

/// What a load asks the network for.
struct AdRequest {
    std::vector<std::string> test_devices;  ///< devices that get test adverts
    std::vector<std::string> keywords;      ///< hints for choosing adverts
};

class AdRequestBuilder final {
public:
    AdRequestBuilder& add_test_device(std::string id);
    AdRequestBuilder& add_keyword(std::string word);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

/// The network's one shared rewarded-video object; it outlives every load.
class RewardedVideo {
public:
    /// May run on any thread.
    using RewardedHandler = std::function<void(double amount, const std::string& type)>;
    /// May run on any thread.
    using ClosedHandler = std::function<void()>;
    using Subscription = int;

    virtual ~RewardedVideo() = default;
    /// Starts loading a video; is_loaded() turns true when one has arrived. A failed load is not retried.
    virtual void load(const AdRequest& request, const std::string& unit_id) = 0;
    virtual bool is_loaded() const = 0;
    /// Shows the loaded video (nothing when none is loaded).
    virtual void show() = 0;
    /// Raised when the player has watched the video to the end, before the closed event.
    virtual Subscription on_rewarded(RewardedHandler handler) = 0;
    /// Raised when a shown video goes away, watched or not.
    virtual Subscription on_closed(ClosedHandler handler) = 0;
    /// After it returns the handler is never called again. A handler must not (un)subscribe.
    virtual void unsubscribe(Subscription subscription) = 0;
};

class RewardedAdNetwork {
public:
    virtual ~RewardedAdNetwork() = default;
    /// Starts the network with the application identifier it issued.
    virtual void initialise(const std::string& app_id) = 0;
    virtual RewardedVideo& rewarded_video() = 0;
};

// --- the placement network --------------------------------------------------

enum class ShowResult { Failed, Skipped, Finished };

class PlacementAdNetwork {
public:
    virtual ~PlacementAdNetwork() = default;
    /// True when a video for the placement can be shown now.
    virtual bool is_ready(const std::string& placement) const = 0;
    /// Shows the placement's video; on_result is called once, on the main thread, never from inside show().
    virtual void show(const std::string& placement, std::function<void(ShowResult)> on_result) = 0;
};

// --- simulated networks -----------------------------------------------------

/// The full-screen overlay of a simulated video, for the renderer and for automation.
class AdOverlay {
public:
    virtual ~AdOverlay() = default;
    virtual bool showing() const = 0;
    /// Seconds until the video ends (0 when none shows).
    virtual float seconds_left() const = 0;
    /// The overlay's close button: ends the video at once; closed early, it earns nothing.
    virtual void close_pressed() = 0;
    /// The engine calls this every frame with the unscaled frame time (seconds), so adverts play through a paused game.
    virtual void advance(float unscaled_dt) = 0;
};

}  // namespace pd
