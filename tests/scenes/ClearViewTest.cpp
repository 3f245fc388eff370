// Nothing that can hurt the dog is hidden, at every screen shape from 4:3 to 21:9: in runs of the
// three stages played by the autopilot on the game's own courses, whatever meets the dog (a pit, an
// obstacle, a car, a train or a mouse coming down the road, a coin) is never under a control of the
// screen in the 1.5 s before it does, what stands still is on the screen all that time, and what sets
// off toward the dog as it comes into view (a car, a truck, a train, a mouse) is in clear view for
// 1.5 s before it meets the dog; the dog at the top of a double jump, from the road or from a high
// ledge, and the hawk stay clear of the counters, the health bar, the score and the keys.
#include <cstdio>
#include <map>
#include <optional>

#include "autopilot/Autopilot.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "run/RunWorld.h"

namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1024, 768}, {1920, 1080}, {2340, 1080}, {2400, 1080}, {2560, 1080}};
constexpr double kWarning = 1.5;   // seconds a player needs to see a thing before it meets the dog
constexpr float kJumpOver = 4.0f;  // world units: about as high as a double jump clears what it jumps

std::string describe(const pd::Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d, %d x %d)", static_cast<int>(r.x), static_cast<int>(r.y),
                  static_cast<int>(r.w), static_cast<int>(r.h));
    return text;
}

/// Overlap by more than a pixel: rects that only touch do not hide each other.
bool covers(const pd::Rect& a, const pd::Rect& b) {
    return a.x + 1 < b.x + b.w && b.x + 1 < a.x + a.w && a.y + 1 < b.y + b.h && b.y + 1 < a.y + a.h;
}

std::optional<pd::Rect> intersect(const pd::Rect& a, const pd::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return pd::Rect{x0, y0, x1 - x0, y1 - y0};
}

/// A world box (x, y at its lower left) on the screen.
pd::Rect on_screen(const pd::Camera& cam, const pd::Rect& world) {
    const pd::Vec2 a = cam.world_to_screen({world.x, world.y + world.h, 0});
    const pd::Vec2 b = cam.world_to_screen({world.x + world.w, world.y, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

std::optional<pd::Rect> union_of_sprites(const pd::Object& o) {
    std::vector<pd::SpriteRenderer*> sprites;
    o.get_components_in_children(sprites);
    std::optional<pd::Rect> r;
    for (const pd::SpriteRenderer* s : sprites) {
        const pd::Rect b = s->world_bounds();
        if (!r) {
            r = b;
            continue;
        }
        const float x0 = std::min(r->x, b.x), y0 = std::min(r->y, b.y);
        r = pd::Rect{x0, y0, std::max(r->x + r->w, b.x + b.w) - x0, std::max(r->y + r->h, b.y + b.h) - y0};
    }
    return r;
}

enum class Kind { pit, obstacle, mover, coin };

struct Seen {
    double t;
    bool on_screen, covered;
    std::string by;  // the control that covered it
};

struct Thing {
    Kind kind;
    std::string name;
    std::vector<Seen> seen;
    bool met = false;
    float first_ahead = -1;  // how far ahead of the dog it was first on the screen
};

class ClearView : public RunWorld {
protected:
    /// The controls of the run's screen and the top bar as a player sees them (full-screen layers
    /// such as the canvas and the red flash are not controls).
    std::vector<pd::UiDumpEntry> controls(const Shape& s) {
        std::vector<pd::UiDumpEntry> out;
        for (pd::UiDumpEntry& e : pd::Ui::dump(world)) {
            if (e.rect.w * e.rect.h >= 0.5f * static_cast<float>(s.w * s.h)) continue;
            if (e.path.rfind("PlayCanvas/", 0) != 0 && e.path.rfind("TopBar/", 0) != 0) continue;
            if (e.path.rfind("TopBar/CoinParent", 0) == 0) continue;  // the coins flying to the counter
            out.push_back(std::move(e));
        }
        return out;
    }
    /// The HUD the dog and the hawk must stay clear of: every control but the top bar's band itself.
    static bool hud(const pd::UiDumpEntry& e) { return e.path != "TopBar/Bar" && e.path != "TopBar/Bar/Shade"; }

    /// Every thing of the course that can meet the dog, with its box in the world.
    void collect(pd::Object& o, std::vector<std::pair<pd::Object*, Kind>>& out) {
        if (!o.active_self()) return;
        if (o.name() == "basement")
            out.push_back({&o, Kind::pit});
        else if (o.tag() == "Coin")
            out.push_back({&o, Kind::coin});
        else if (o.tag() == "Obstacle" || o.tag() == "Animal")
            out.push_back({&o, o.get_component<pd::Animator>() ? Kind::mover : Kind::obstacle});
        for (pd::Object* c : o.children()) collect(*c, out);
    }
    std::optional<pd::Rect> world_box(pd::Object& o, Kind kind) {
        if (kind == Kind::pit) {
            // what the player reads is the gap in the ground, at the ground line
            const auto* c = o.get_component<pd::Collider>();
            if (!c) return std::nullopt;
            const pd::Rect b = c->world_bounds();
            const float top = play().tuning.floor_top;
            return pd::Rect{b.x, top - 0.2f, b.w, 0.2f};
        }
        return union_of_sprites(o);
    }

    /// How far down the ground's pictures reach at this x, or nothing over a pit.
    static std::optional<float> ground_bottom(const pd::Object& o, float x) {
        std::optional<float> lowest;
        if (!o.active_self()) return lowest;
        if (o.name().rfind("ground", 0) == 0)
            if (const auto* sprite = o.get_component<pd::SpriteRenderer>()) {
                const pd::Rect b = sprite->world_bounds();
                if (b.x <= x && x <= b.x + b.w) lowest = b.y;
            }
        for (const pd::Object* c : o.children())
            if (const std::optional<float> below = ground_bottom(*c, x); below && (!lowest || *below < *lowest))
                lowest = below;
        return lowest;
    }

    /// Plays `stage` with the autopilot at the highest level and checks every frame. With
    /// `ledge_jumps`, the dog also double jumps from every high ledge it lands on, as soon as it lands,
    /// the second jump at the top of the first: the highest it can reach from there. Returns how many
    /// such jumps it made.
    int check_run(const Shape& s, int stage, bool ledge_jumps = false) {
        world.set_screen_size(s.w, s.h);
        if (!Game::Instance) start_lobby();
        game().user_level = Data::max_level;
        load_run(stage);
        attach_autopilot(world);
        begin();
        const pd::Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        std::map<uint64_t, Thing> things;
        std::vector<pd::UiDumpEntry> ctrls;
        int failures = 0, met = 0;
        // double jumps from a floor above the road: made, the second one's height, where the last began
        int from_ledges = 0;
        bool second_due = false;
        float ledge_x = -1e9f, ledge_y = 0;
        auto fail = [&](const std::string& what) {
            if (++failures <= 3) ADD_FAILURE() << what;
        };
        for (int f = 0; f < 60 * 240 && play().going(); ++f) {
            frame();
            if (!play().going() || !play().theDog) break;
            if (f % 6 == 0) ctrls = controls(s);
            const pd::Camera& cam = camera();
            const double t = run_time();
            // the dog's body, a little ahead of where it is, since a coin is taken in the step it is touched
            const pd::Vec3 d = dog().position();
            const pd::Rect dog_box{d.x - 0.5f, d.y, 1.0f, 1.05f};
            const pd::Rect dog_reach{dog_box.x - 0.3f, dog_box.y - 0.3f, dog_box.w + 0.6f, dog_box.h + 0.6f};

            std::vector<std::pair<pd::Object*, Kind>> list;
            collect(*play().blocks, list);
            for (auto [o, kind] : list) {
                const std::optional<pd::Rect> box = world_box(*o, kind);
                if (!box) continue;
                const pd::ObjectId id = o->id();
                Thing& th = things[(uint64_t{id.index} << 32) | id.generation];
                th.kind = kind;
                th.name = o->name();
                const std::optional<pd::Rect> shown = intersect(on_screen(cam, *box), screen);
                Seen seen{t, shown.has_value(), false, {}};
                const std::string where = " [dog y " + std::to_string(d.y) + ", jumps " +
                                          std::to_string(play().jump_count) + ", cam y " +
                                          std::to_string(cam.object().position().y) + ", size " +
                                          std::to_string(cam.ortho_size) + ", box y " + std::to_string(box->y) + "]";
                if (shown)
                    for (const pd::UiDumpEntry& e : ctrls)
                        if (covers(e.rect, *shown)) {
                            seen.covered = true;
                            seen.by = e.path + where;
                            break;
                        }
                if (shown && th.first_ahead < 0) th.first_ahead = box->x - (dog_box.x + dog_box.w);
                th.seen.push_back(seen);
                if (th.met) continue;
                // it reaches the dog's place on the road, with the dog on it or in a jump over it (a dog high
                // up on a ledge passes far above what lies on the road below)
                const bool reaches = box->x <= dog_box.x + dog_box.w && dog_box.x <= box->x + box->w &&
                                     d.y <= box->y + box->h + kJumpOver;
                const bool touches = covers(on_screen(cam, *box), on_screen(cam, dog_reach));
                if (kind == Kind::coin ? !touches : !reaches) continue;
                th.met = true;
                ++met;
                // the last moments before it met the dog
                for (const Seen& before : th.seen) {
                    if (before.t < t - kWarning) continue;
                    if (before.covered)
                        fail(th.name + " under " + before.by + " " + std::to_string(t - before.t) +
                             " s before it met the dog at " + std::to_string(t) + " s");
                    if (!before.on_screen && kind != Kind::mover)
                        fail(th.name + " off the screen " + std::to_string(t - before.t) +
                             " s before it met the dog at " + std::to_string(t) + " s");
                }
                if (kind == Kind::mover) {
                    // it sets off as it comes into view: the last unbroken stretch in clear view before it
                    // met the dog is all the warning the player gets
                    double since = t;
                    for (auto it = th.seen.rbegin(); it != th.seen.rend() && it->on_screen && !it->covered; ++it)
                        since = it->t;
                    if (t - since < kWarning)
                        fail(th.name + " in clear view only " + std::to_string(t - since) +
                             " s before it met the dog at " + std::to_string(t) + " s (first seen " +
                             std::to_string(th.first_ahead) + " units ahead of the dog)");
                }
                if (kind != Kind::mover && th.seen.front().t > t - kWarning)
                    fail(th.name + " made only " + std::to_string(t - th.seen.front().t) + " s before it met the dog");
            }

            // however wide the view, the ground under the road goes down to its bottom edge
            if (f % 30 == 0)
                if (const std::optional<float> bottom = ground_bottom(*play().blocks, d.x))
                    if (*bottom > cam.view_rect().y + 0.01f)
                        fail("the ground ends " + std::to_string(*bottom - cam.view_rect().y) +
                             " units above the view's bottom edge at " + std::to_string(t) + " s");

            // the dog, running or at the top of a jump from any floor, and the hawk stay clear of the HUD
            if (ledge_jumps) {
                const bool high = d.y > play().tuning.floor_top + 1;
                auto press = [this] {
                    play().jump();
                    play().ONPOINTERUP_jump_key();
                };
                if (play().jump_count == 0 && high && d.x > ledge_x + 8 && !second_due) {
                    ledge_x = d.x;
                    ledge_y = d.y;
                    press();
                    second_due = true;
                } else if (second_due && play().jump_count == 1 && d.y > ledge_y + 1 &&
                           play().dog_body()->velocity().y <= 0) {
                    press();
                    second_due = false;
                    ++from_ledges;
                } else if (second_due && play().jump_count != 1) {
                    second_due = false;  // the autopilot jumped again first
                    if (play().jump_count == 2) ++from_ledges;
                }
            }
            if (d.y >= play().tuning.floor_top - 0.1f) {
                const pd::Rect dog_on_screen = on_screen(cam, *union_of_sprites(dog()));
                for (const pd::UiDumpEntry& e : ctrls)
                    if (hud(e) && covers(e.rect, dog_on_screen))
                        fail("the dog " + describe(dog_on_screen) + " under " + e.path + " " + describe(e.rect) +
                             " at " + std::to_string(t) + " s");
            }
            if (play().eagleObject)
                if (const std::optional<pd::Rect> hawk = union_of_sprites(*play().eagleObject)) {
                    const pd::Rect hawk_on_screen = on_screen(cam, *hawk);
                    for (const pd::UiDumpEntry& e : ctrls)
                        if (hud(e) && covers(e.rect, hawk_on_screen))
                            fail("the hawk " + describe(hawk_on_screen) + " under " + e.path + " " + describe(e.rect) +
                                 " at " + std::to_string(t) + " s");
                }
        }
        if (!ledge_jumps) {
            EXPECT_GT(met, 10) << "the run met the course; " << run_time() << " s, finish " << play().isFinish
                               << ", over " << play().isGameOver << ", pause " << play().isPause;
        }
        EXPECT_EQ(failures, 0);
        return from_ledges;
    }
};

TEST_F(ClearView, NothingThatMeetsTheDogIsHiddenAtAnyShape) {
    for (const Shape& s : kShapes)
        for (const int stage : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + ", stage " + std::to_string(stage));
            check_run(s, stage);
        }
}

// The highest the dog can go from the high ledges of stages 2 and 3: the view makes room for it.
TEST_F(ClearView, ADoubleJumpFromAHighLedgeStaysClearOfTheHud) {
    for (const int stage : {2, 3}) {
        int jumps = 0;
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + ", stage " + std::to_string(stage));
            jumps += check_run(s, stage, true);
        }
        EXPECT_GE(jumps, 5) << "stage " << stage << ": the dog double jumped from the high ledges";
    }
}

}  // namespace
