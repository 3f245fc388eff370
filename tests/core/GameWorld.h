#pragma once
// A real World with the lobby scene "Game": memory store (or one handed in), headless audio, the
// English texts, no advert networks unless a test sets them up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdNetworks.h"
#include "audio/Sound.h"
#include "core/Data.h"
#include "core/Game.h"
#include "lobby/Achievement.h"
#include "lobby/Canvas_common.h"
#include "lobby/SlidingNumber.h"
#include "platform/Input.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/RecordingOutside.h"
#include "scenes/Scenes.h"

class GameWorld : public ::testing::Test {
public:
    std::unique_ptr<pd::World> world_ = std::make_unique<pd::World>();
    pd::World& world = *world_;
    pd::HeadlessAudio* audio = nullptr;
    pd::RecordingOutside* outside = nullptr;

    void SetUp() override {
        pd::log::set_echo(false);
        pd::log::clear();
        ad_networks().rewarded.reset();
        ad_networks().placement.reset();
        ad_networks().settings = {};
        use_services(world);
    }
    void TearDown() override {
        world_.reset();  // the controllers let go of the networks first
        ad_networks().rewarded.reset();
        ad_networks().placement.reset();
        pd::Localisation::set_device_language_override("");  // the next test sees the device's own
    }

    void use_services(pd::World& w, std::unique_ptr<pd::Store> store = nullptr) {
        auto a = std::make_unique<pd::HeadlessAudio>();
        audio = a.get();
        w.set_audio(std::move(a));
        auto o = std::make_unique<pd::RecordingOutside>();
        outside = o.get();
        w.set_outside(std::move(o));
        if (store) w.set_store(std::move(store));
        pd::Localisation::set_device_language_override("English");
        auto loc = std::make_unique<pd::Localisation>();
        loc->load(std::string(PAWDASH_ASSETS_DIR) + "/lang");
        w.set_localisation(std::move(loc));
        register_game_scenes(w);
        if (!w.has_scene("Play")) w.register_scene("Play", [](pd::World&) {});
    }

    /// Simulated advert networks that load in 0.05 s, with these chances and video length.
    struct Networks {
        pd::SimulatedRewardedAdNetwork* rewarded = nullptr;
        pd::SimulatedPlacementAdNetwork* placement = nullptr;
    };
    Networks use_networks(float rewarded_fill, float placement_fill, float video_seconds, float placement_failure = 0) {
        pd::SimulatedAdConfig r;
        r.fill_rate = rewarded_fill;
        r.load_seconds = 0.05f;
        r.video_seconds = video_seconds;
        pd::SimulatedAdConfig p = r;
        p.fill_rate = placement_fill;
        p.show_failure_rate = placement_failure;
        Networks n;
        auto rn = std::make_unique<pd::SimulatedRewardedAdNetwork>(r);
        n.rewarded = rn.get();
        ad_networks().rewarded = std::move(rn);
        auto pn =
            std::make_unique<pd::SimulatedPlacementAdNetwork>(p, "game", std::vector<std::string>{"rewardedVideo"});
        n.placement = pn.get();
        ad_networks().placement = std::move(pn);
        return n;
    }

    void frame(float dt = 1.0f / 60.0f) { world.step(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Loads the lobby and runs its first frame (start-up hooks done).
    void start_lobby() {
        world.load_scene_now("Game");
        frame();
    }
    void press_escape() {
        world.input().key_down(pd::Key::Escape);
        world.input().key_up(pd::Key::Escape);
        frame();
    }
    Game& game() { return *Game::Instance; }
    std::string text(const char* term) const { return const_cast<pd::World&>(world).localisation().text(term); }
    bool shown(const pd::Ref<pd::Object>& o) const { return o && o->active_self(); }
    /// Effects that started playing, by clip name, since `from` in the history.
    int plays_of(const std::string& clip, size_t from = 0) const {
        int n = 0;
        for (size_t i = from; i < audio->history().size(); ++i)
            if (audio->history()[i].clip == clip) ++n;
        return n;
    }
};
