#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Report.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace {

// The dog's box as the scene builds it (feet at the object's origin), a little enlarged so that
// the plans keep a margin from what they dodge.
constexpr float kHalfWidth = 0.55f;
constexpr float kHeight = 1.15f;
constexpr float kStep = 0.02f;
constexpr float kHorizon = 1.5f;
constexpr int kSteps = static_cast<int>(kHorizon / kStep);
constexpr float kFall = 1e6f;
/// Health-equivalent cost of standing against a wall for a second.
constexpr float kStuck = 2000;
/// Health a hurt costs on average, and what a meal gives back.
constexpr float kHurt = 125, kHawkHurt = 150, kMouseHurt = 150, kMeal = -22, kCoin = -0.1f;
/// A press lands on the next frame, whose input comes before its physics steps: the dog is lifted
/// by the first physics step after the press.
constexpr float kInputDelay = 0.001f;
/// Cost of landing with the whole width over an edge (and per second of running that way).
constexpr float kEdge = 20;
/// Health-equivalent cost of a second in the air over a pit with no jump left while a swoop may
/// catch the dog there: a hurt slows it into the pit.
constexpr float kExposed = 1500, kExposedKept = 300, kExposedAir = 150;
/// A swoop takes this long from its start to come down to the dog.
constexpr float kSwoopReach = 0.0f;
/// A tie-breaker: no jump without a reason.
constexpr float kJumpCost = 0.3f;
/// How far into the look-ahead (world units, about a third of a second of running) a thing must
/// come to count as seen and call for a new plan: a plan made while it is only at the far end sees
/// too little of it and of what lies beyond it, and chose jumps there that a closer look undid.
constexpr float kNoticeInside = 3.0f;
/// How far the dog (world units, and units a second upward) or the hawk may stray from the kept
/// flight before the autopilot plans again.
constexpr float kOffX = 0.1f, kOffY = 0.05f, kOffVy = 0.5f, kOffHawk = 0.1f;
/// How far a thing may stray from where the kept plan expected it (world units).
constexpr float kOffThing = 0.15f;
/// What running on may cost before the autopilot keeps looking for a jump that does better.
constexpr float kBother = 1;
/// Presses this many physics steps ahead are each tried; further on, every third step.
constexpr int kFineSteps = 4;

bool overlaps(const pd::Rect& a, const pd::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

pd::Rect moved(pd::Rect r, pd::Vec2 d) {
    r.x += d.x;
    r.y += d.y;
    return r;
}

/// Where an animation's position track puts its object `ahead` seconds after `now` (local position).
pd::Vec3 track_at(const pd::Animator& a, float time) {
    const auto& keys = a.track;
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().position;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        const float span = keys[i].time - keys[i - 1].time;
        const float f = span > 0 ? (time - keys[i - 1].time) / span : 1;
        return pd::lerp(keys[i - 1].position, keys[i].position, f);
    }
    return keys.back().position;
}

}  // namespace

float Autopilot::Segment::y_at(float x) const {
    if (x1 - x0 < 1e-4f) return std::max(y0, y1);
    return y0 + (y1 - y0) * std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
}

void attach_autopilot(pd::World& world) {
    if (!world.find("Autopilot")) world.create("Autopilot").add_component<Autopilot>();
}

void Autopilot::awake() {
    report_id_ = pd::reporters().add([this](pd::ReportNode& root) {
        pd::ReportNode& a = root["autopilot"];
        a.set("jumps", jumps);
        a.set("throws", throws);
        a.set("plans", plans);
    });
}

void Autopilot::on_destroy() { pd::reporters().remove(report_id_); }

// ---- what lies ahead ---------------------------------------------------------------------------

void Autopilot::follow_blocks() {
    // blocks are added at the course's end and removed from its start: the model keeps those it
    // has read, in the course's order, and reads only the new ones
    const auto& now = run_.course->children();
    bool same = now.size() == blocks_.size();
    for (size_t i = 0; same && i < now.size(); ++i) same = blocks_[i].object.id() == now[i]->id();
    if (same) return;
    std::vector<Block> kept;
    kept.reserve(now.size());
    for (pd::Object* o : now) {
        auto it =
            std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.object.id() == o->id(); });
        if (it != blocks_.end()) {
            kept.push_back(std::move(*it));
            continue;
        }
        Block& b = kept.emplace_back();
        b.object = o;
        read_block(b);
    }
    blocks_ = std::move(kept);
}

void Autopilot::read_block(Block& block) {
    // every object with a collider, switched on or not (one may be switched on later), in the
    // order a walk that takes each object's children from the last meets them
    std::vector<pd::Object*> pending{block.object.get()};
    while (!pending.empty()) {
        pd::Object* o = pending.back();
        pending.pop_back();
        for (pd::Object* c : o->children()) pending.push_back(c);
        auto* col = o->get_component<pd::Collider>();
        if (!col) continue;
        Piece p;
        if (o->tag() == "Floor" && col->kind == pd::ShapeKind::Chain)
            p.kind = Piece::Floor;
        else if (o->name() == "basement")
            p.kind = Piece::Pit;
        else if (col->is_trigger &&
                 (o->tag() == "Obstacle" || o->tag() == "Animal" || o->tag() == "Food" || o->tag() == "Coin"))
            p.kind = Piece::Thing;
        else
            continue;
        p.object = o;
        p.collider = col;
        if (p.kind == Piece::Thing) {
            const std::string& tag = o->tag();
            p.hazard.cost = tag == "Obstacle" ? kHurt : tag == "Animal" ? kMouseHurt : tag == "Food" ? kMeal : kCoin;
            p.path = o->get_component<pd::Animator>();
            p.hazard.id = o->id();
        }
        block.pieces.push_back(std::move(p));
    }
}

void Autopilot::read_piece(Piece& p, const pd::Object& o) const {
    p.read = true;
    p.read_at = pd::Object::transform_clock();
    p.bounds = p.collider->world_bounds();
    if (p.kind == Piece::Floor) {
        p.tops.clear();
        p.low = 1e9f;
        const pd::Vec3 at = o.position();
        const auto& pts = p.collider->points;
        const size_t n = pts.size();
        const size_t edges = p.collider->loop ? n : (n > 0 ? n - 1 : 0);
        for (size_t i = 0; i < edges; ++i) {
            const pd::Vec2 a = pts[i] + at.xy(), q = pts[(i + 1) % n] + at.xy();
            p.low = std::min(p.low, std::min(a.y, q.y));
            // outward normals: a counter-clockwise outline runs leftward along its tops
            if (q.x < a.x - 1e-3f && std::fabs(q.y - a.y) < (a.x - q.x) * 1.5f) p.tops.push_back({q.x, a.x, q.y, a.y});
        }
    }
    p.hazard.box = p.bounds;
    p.hazard.velocity = {};
    p.hazard.start_in = 0;
    p.hazard.end_in = 1e9f;
}

void Autopilot::read_motion(Piece& p, const pd::Object& o, float view_right) const {
    // a vehicle or an animal follows its path once seen; until then it stands still
    const pd::Animator* anim = p.path;
    if (!anim || anim->track.size() < 2 || !o.parent()) return;
    const float rate = anim->speed > 0 ? anim->speed : 1.0f;
    const float now = anim->track_time();
    float start = 0;
    if (anim->speed <= 0) {
        const auto* s = o.get_component<pd::SpriteRenderer>();
        const pd::Object* one = o.find_child("1");
        if (!s && one) s = one->get_component<pd::SpriteRenderer>();
        const float left = s ? s->world_bounds().x : p.bounds.x;
        start = std::max(0.0f, (left - view_right) / std::max(1.0f, run_.dog.run_speed));
    }
    const pd::Vec3 here = track_at(*anim, now), later = track_at(*anim, now + 0.25f * rate);
    p.hazard.velocity = {(later.x - here.x) / 0.25f, (later.y - here.y) / 0.25f};
    p.hazard.start_in = start;
    p.hazard.end_in = start + std::max(0.0f, (anim->track.back().time - now) / rate);
    p.hazard.started = anim->speed > 0;
}

bool Autopilot::on_show(const Piece& p, const pd::Object& object) const {
    for (const pd::Object* o = &object; o && o != run_.course; o = o->parent())
        if (!o->active_self() || o->destroying()) return false;
    return p.collider->shape_enabled();
}

void Autopilot::look_ahead() {
    tops_.clear();
    walls_.clear();
    pits_.clear();
    things_.clear();
    floor_min_ = 1e9f;
    if (!run_.course) {
        blocks_.clear();
        return;
    }
    follow_blocks();
    const float from = dog_.x - 3, to = dog_.x + run_.dog.run_speed * kHorizon + 6;
    const pd::Camera* camera = world().main_camera();
    const float view_right = camera ? camera->view_rect().x + camera->view_rect().w : dog_.x + 16;

    // the newest block first, as the course was always walked
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
        if (!block->object) continue;
        auto& pieces = block->pieces;
        size_t kept = 0;
        for (size_t n = 0; n < pieces.size(); ++n) {
            const pd::Object* o = pieces[n].object.get();
            if (!o) continue;  // removed for good
            if (kept != n) pieces[kept] = std::move(pieces[n]);
            Piece& p = pieces[kept++];
            if (!on_show(p, *o)) continue;
            if (!p.read || p.path || !o->unchanged_since(p.read_at)) read_piece(p, *o);
            if (p.bounds.x > to || p.bounds.x + p.bounds.w < from) continue;
            if (p.kind == Piece::Floor) {
                floor_min_ = std::min(floor_min_, p.low);
                for (const Segment& s : p.tops) {
                    tops_.push_back(s);
                    const float top = std::min(s.y0, s.y1);
                    walls_.push_back({s.x0, top - 3, s.x1 - s.x0, 2.9f});
                }
            } else if (p.kind == Piece::Pit) {
                pits_.push_back(p.bounds);
            } else {
                read_motion(p, *o, view_right);
                things_.push_back(p.hazard);
            }
        }
        pieces.resize(kept);
    }
    if (floor_min_ > 1e8f) floor_min_ = dog_.y - 4;
    std::sort(tops_.begin(), tops_.end(), [](const Segment& a, const Segment& b) { return a.x0 < b.x0; });
    // still things first, by their left edge, so a flight only looks at the few beside the dog
    std::stable_sort(things_.begin(), things_.end(), [](const Hazard& a, const Hazard& b) {
        const bool am = a.velocity.x != 0 || a.velocity.y != 0, bm = b.velocity.x != 0 || b.velocity.y != 0;
        return am != bm ? !am : a.box.x < b.box.x;
    });
    still_ = 0;
    while (still_ < things_.size() && things_[still_].velocity.x == 0 && things_[still_].velocity.y == 0) ++still_;
}

// ---- plans -------------------------------------------------------------------------------------

// ---- the dog's flight along a plan ------------------------------------------------------------

size_t Autopilot::near(Flight& f, float x) const {
    // floor tops are sorted by their left ends and the dog only moves forward: the tops that
    // ended well behind it are skipped for the rest of the flight
    while (f.top_lo < tops_.size() && tops_[f.top_lo].x1 < x - 1.0f) ++f.top_lo;
    return f.top_lo;
}

float Autopilot::support(Flight& f, float x, float below, float above) const {
    float best = -1e9f;
    for (size_t k = near(f, x); k < tops_.size() && tops_[k].x0 <= x + kHalfWidth; ++k) {
        const Segment& s = tops_[k];
        if (s.x1 < x - kHalfWidth + 0.1f || s.x0 > x + kHalfWidth - 0.1f) continue;
        const float y = s.y_at(std::clamp(x, s.x0, s.x1));
        if (y <= above && y >= below) best = std::max(best, y);
    }
    return best;
}

float Autopilot::overhang(Flight& f, float x, float y) const {
    // how much of the dog's width finds no floor under it at height y: edges are where plans go wrong
    float covered = 0;
    for (size_t k = near(f, x); k < tops_.size() && tops_[k].x0 <= x + 0.5f; ++k) {
        const Segment& s = tops_[k];
        const float a = std::max(s.x0, x - 0.5f), b = std::min(s.x1, x + 0.5f);
        if (b > a && std::fabs(s.y_at((a + b) / 2) - y) < 0.1f) covered += b - a;
    }
    return std::clamp(1.0f - covered, 0.0f, 1.0f);
}

void Autopilot::press_keys(Flight& f, const Plan& plan, float t) const {
    // a press cancels the dog's vertical motion and lifts it in the same physics step
    for (int j = 0; j < 2; ++j) {
        const float press = j == 0 ? plan.jump_at : (plan.double_at >= 0 ? plan.jump_at + plan.double_at : -1);
        if (press < 0 || plan.jump_at < 0 || jumps_left_ < j + 1) continue;
        int& phase = f.phase[j];
        if (phase == 0 && t >= press + kInputDelay) {
            phase = 1;
            f.vy = f.lift;
            f.grounded = false;
        }
    }
}

void Autopilot::run_ahead(Flight& f) const {
    // a hurt slows the dog for a moment; a wall in the way stops it where it is, the longer the worse
    const float ahead = f.x + (f.slow_left > 0 ? f.vx * f.tuning->slow_speed_factor : f.vx) * kStep;
    f.slow_left -= kStep;
    bool blocked = false;
    const pd::Rect body_box{ahead - kHalfWidth + 0.1f, f.y + 0.08f, kHalfWidth * 2 - 0.2f, kHeight - 0.1f};
    for (const pd::Rect& w : walls_)
        if (overlaps(body_box, w)) blocked = true;
    if (blocked)
        f.cost += kStuck * kStep;
    else
        f.x = ahead;
}

void Autopilot::rise_or_land(Flight& f, float prev_y) const {
    if (f.grounded) {
        const float s = support(f, f.x, f.y - 0.3f, f.y + 0.06f);
        if (s > -1e8f) {
            f.y = s;
            f.cost += overhang(f, f.x, f.y) * kEdge * kStep;
        } else {
            f.grounded = false;
        }
    } else {
        f.vy += f.g * kStep;
        f.y += f.vy * kStep;
        if (f.vy <= 0) {
            const float s = support(f, f.x, f.y - 0.05f, prev_y + 0.05f);
            if (s > -1e8f) {
                f.y = s;
                f.vy = 0;
                f.grounded = true;
                f.cost += overhang(f, f.x, f.y) * kEdge;
            }
        }
    }
}

bool Autopilot::falls(const pd::Rect& dog, float y) const {
    if (y < floor_min_ - 0.5f) return true;
    for (const pd::Rect& p : pits_)
        if (overlaps(dog, p)) return true;
    return false;
}

void Autopilot::meet_things(Flight& f, float t, const pd::Rect& was, const pd::Rect& dog) const {
    // still things wholly behind the last two positions are gone for good; those past the dog's
    // front wait for later steps (the dog only moves forward)
    while (f.first_still < still_ && things_[f.first_still].box.x + things_[f.first_still].box.w + 0.2f < was.x)
        ++f.first_still;
    for (size_t k = f.first_still; k < things_.size(); ++k) {
        if (k < still_ && things_[k].box.x - 0.2f > f.x + kHalfWidth) {
            k = still_ - 1;  // skip to the moving ones
            continue;
        }
        if (f.hit[k]) continue;
        const Hazard& h = things_[k];
        const float moving = std::clamp(t - h.start_in, 0.0f, std::max(0.0f, h.end_in - h.start_in));
        const pd::Rect box = moved(h.box, h.velocity * moving);
        const float grow = h.cost > 0 ? 0.12f : -0.05f;  // keep clear of hurts; take food only when sure
        const pd::Rect test{box.x - grow, box.y - grow, box.w + 2 * grow, box.h + 2 * grow};
        if (overlaps(dog, test) || overlaps(was, test)) {
            f.hit[k] = 1;
            f.cost += h.cost;
            if (h.cost > 0) f.slow_left = f.tuning->slow_seconds;
        }
    }
}

void Autopilot::meet_hawk(Flight& f, const pd::Rect& was, const pd::Rect& dog) const {
    // the hawk, flown by the rules it follows
    if (!f.hawk || f.hawk_hit) return;
    const PlayTuning& t = *f.tuning;
    if (f.swoop_left > kStep * 0.5f) {
        f.hawk_at.x += (f.x - t.swoop_behind_dog - f.hawk_at.x) * t.swoop_rate_x;
        f.hawk_at.y += (run_.hawk.swoop_to.y - f.hawk_at.y) * t.swoop_rate_y;
        f.swoop_left -= kStep;
    } else {
        f.hawk_at.x += (f.x + run_.hawk.distance_ahead - f.hawk_at.x) * t.hawk_follow_rate_x;
        f.hawk_at.y += (f.y + t.hawk_above_dog - f.hawk_at.y) * t.hawk_follow_rate_y;
    }
    const pd::Rect box{f.hawk_at.x - 0.7f, f.hawk_at.y - 0.1f, 1.4f, 0.8f};
    if (overlaps(dog, box) || overlaps(was, box)) {
        f.hawk_hit = true;
        f.cost += kHawkHurt;
        f.slow_left = t.slow_seconds;
    }
}

void Autopilot::risk_swoop(Flight& f, float t) const {
    if (f.grounded || t < f.swoop_may_in + kSwoopReach) return;
    const bool kept = f.phase[0] + f.phase[1] < jumps_left_;
    if (support(f, f.x, -1e8f, f.y + 0.05f) > -1e8f) {
        // a floor below: a hurt costs no fall, but with no jump left the dog cannot rise over the hawk
        if (!kept) f.cost += kExposedAir * kStep;
        return;
    }
    // a jump kept back can often still carry a slowed dog across, not always
    f.cost += (kept ? kExposedKept : kExposed) * kStep;
}

float Autopilot::next_swoop_in() const {
    const RunView::Hawk& hawk = run_.hawk;
    if (!hawk.present || hawk.dead || hawk.swooping || hawk_seen_at_ < -1e8) return 1e9f;
    const PlayTuning& t = *run_.tuning;
    // the first swoop comes at least the shortest wait after the hawk appears; each later one at
    // least the climb back and the shortest wait after the last one ended
    const double earliest = swoop_ended_at_ > hawk_seen_at_
                                ? swoop_ended_at_ + t.swoop_return_seconds + t.swoop_wait_min
                                : hawk_seen_at_ + t.swoop_wait_min;
    return static_cast<float>(std::max(0.0, earliest - world().time().scaled_time));
}

Autopilot::Flight Autopilot::take_off() const {
    const RunView::Dog& dog = run_.dog;
    const PlayTuning& tuning = *run_.tuning;
    Flight f;
    f.tuning = &tuning;
    f.g = world().physics().gravity().y * dog.gravity_scale;
    f.lift = dog.jump_power / dog.mass * world().time().fixed_delta;
    f.vx = dog.run_speed;
    f.hawk = run_.hawk.present && !run_.hawk.dead && !run_.hawk.hurt_dog;
    f.hawk_at = f.hawk ? run_.hawk.position : pd::Vec2{};
    f.swoop_left =
        run_.hawk.swooping && swoop_elapsed_ >= 0 ? std::max(0.0f, tuning.swoop_seconds - swoop_elapsed_) : 0;
    f.swoop_may_in = next_swoop_in();
    f.x = dog_.x;
    f.y = dog_.y;
    f.vy = dog_vy_;
    f.grounded = support(f, f.x, f.y - 0.15f, f.y + 0.05f) > -1e8f && std::fabs(f.vy) < 0.5f;
    f.slow_left = dog.slowed ? std::max(0.0f, tuning.slow_seconds - slow_elapsed_) : 0.0f;
    f.hit.assign(things_.size(), 0);
    return f;
}

bool Autopilot::fly_step(Flight& f, const Plan& plan, int i) const {
    const float t = static_cast<float>(i) * kStep;
    press_keys(f, plan, t);
    const float prev_y = f.y;
    // contacts are found at the start of a step, against where the dog was after the last one
    const pd::Rect was{f.x - kHalfWidth, f.y, kHalfWidth * 2, kHeight};
    run_ahead(f);
    rise_or_land(f, prev_y);
    const pd::Rect dog{f.x - kHalfWidth, f.y, kHalfWidth * 2, kHeight};
    f.step = i;
    if (falls(dog, f.y)) {
        f.cost += kFall + static_cast<float>(kSteps - i);
        f.fell = true;
        return false;
    }
    meet_things(f, t, was, dog);
    meet_hawk(f, was, dog);
    risk_swoop(f, t);
    return true;
}

float Autopilot::fly(Flight& f, const Plan& plan, std::vector<Sample>* trace) const {
    for (int i = f.step + 1; i <= kSteps && !f.fell; ++i) {
        if (fly_step(f, plan, i) && trace) trace->push_back({f.x, f.y, f.vy, f.hawk_at});
    }
    return cost_of(f, plan);
}

float Autopilot::cost_of(const Flight& f, const Plan& plan) {
    // a tie-breaker: no jump without a reason
    float cost = f.cost;
    if (plan.jump_at >= 0) cost += kJumpCost;
    if (plan.double_at >= 0) cost += kJumpCost;
    return cost;
}

float Autopilot::evaluate(const Plan& plan, std::vector<Sample>* trace, std::vector<char>* met) const {
    Flight f = take_off();
    if (trace) {
        trace->clear();
        trace->push_back({f.x, f.y, f.vy, f.hawk_at});
    }
    const float cost = fly(f, plan, trace);
    if (met) *met = f.hit;
    return cost;
}

// ---- many plans at once -------------------------------------------------------------------------

namespace {

/// The first model step at which a press `press` seconds from now has lifted the dog (as
/// press_keys decides it), or one past the look-ahead.
int lift_step(float press) {
    for (int i = 1; i <= kSteps; ++i)
        if (static_cast<float>(i) * kStep >= press + kInputDelay) return i;
    return kSteps + 1;
}

}  // namespace

void Autopilot::fly_on() {
    // every plan flies as running on does until its first press: that flight is kept step by step
    Flight f = take_off();
    on_flight_.resize(kSteps + 1);
    on_flight_[0] = f;
    on_last_ = 0;
    const Plan on{-1, -1};
    for (int i = 1; i <= kSteps; ++i) {
        const bool going = fly_step(f, on, i);
        on_flight_[static_cast<size_t>(i)] = f;
        on_last_ = i;
        if (!going) break;
    }
}

float Autopilot::plan_cost(const Plan& plan) const {
    const int p = lift_step(plan.jump_at);
    // a press that comes after the flight has ended changes nothing
    if (plan.jump_at < 0 || p > on_last_) return cost_of(on_flight_[static_cast<size_t>(on_last_)], plan);
    Flight f = on_flight_[static_cast<size_t>(p - 1)];
    return fly(f, plan);
}

void Autopilot::costs_at(float at, const std::vector<float>& doubles, std::vector<float>& out) const {
    out.assign(doubles.size(), 0);
    const int p = lift_step(at);
    if (p > on_last_) {
        for (size_t k = 0; k < doubles.size(); ++k)
            out[k] = cost_of(on_flight_[static_cast<size_t>(on_last_)], {at, doubles[k]});
        return;
    }
    // the single jump flies on from where running on was before its press, and each double jump
    // from where the single jump was before the second press
    std::vector<int> second(doubles.size(), kSteps + 1);
    for (size_t k = 0; k < doubles.size(); ++k)
        if (doubles[k] >= 0) second[k] = lift_step(at + doubles[k]);
    const Plan single{at, -1};
    Flight f = on_flight_[static_cast<size_t>(p - 1)];
    std::vector<char> done(doubles.size(), 0);
    for (int i = p; i <= kSteps; ++i) {
        for (size_t k = 0; k < doubles.size(); ++k)
            if (second[k] == i) {
                Flight g = f;
                out[k] = fly(g, {at, doubles[k]});
                done[k] = 1;
            }
        if (!fly_step(f, single, i)) break;
    }
    // a second press after the flight ended changes nothing
    for (size_t k = 0; k < doubles.size(); ++k)
        if (!done[k]) out[k] = cost_of(f, {at, doubles[k]});
}

// ---- the keys ----------------------------------------------------------------------------------

void Autopilot::press_jump() {
    if (!run_.keys.jump) return;
    world().ui().press(*run_.keys.jump);
    holding_ = true;
    last_press_at_ = world().time().scaled_time;
    ++jumps;
}

void Autopilot::throw_boomerang() {
    if (!run_.keys.action) return;
    world().ui().tap(*run_.keys.action);
    ++throws;
}

bool Autopilot::boomerang_would_hit(float later) const {
    const PlayTuning& tune = *run_.tuning;
    const float vx = run_.dog.run_speed;
    // a throw spawns the boomerang ahead of the dog's feet, flying at the height of its body; its
    // mass (1) and gravity scale (0.15) are those the run scene gives it
    const float speed = tune.boomerang_throw_force / 1.0f * world().time().fixed_delta;
    const float fall = -world().physics().gravity().y * 0.15f;
    const pd::Vec2 from{dog_.x + vx * later + tune.boomerang_start_ahead, dog_.y + 0.6f};
    const bool hawk = run_.hawk.present && !run_.hawk.dead;
    // with no hawk and no animal ahead there is nothing to throw at
    if (!hawk && std::none_of(things_.begin(), things_.end(), [](const Hazard& h) { return h.cost == kMouseHurt; }))
        return false;
    pd::Vec2 hawk_at = hawk ? run_.hawk.position : pd::Vec2{};
    float swoop_left =
        run_.hawk.swooping && swoop_elapsed_ >= 0 ? std::max(0.0f, tune.swoop_seconds - swoop_elapsed_) : 0;
    const float lifetime = 100.0f / 60.0f;
    // the tap lands in the next frame, whose first physics step sends the boomerang off
    const float tap_delay = 1.0f / 60.0f;
    for (float t = kStep; t <= lifetime; t += kStep) {
        const float fly = std::max(0.0f, t - tap_delay - later);
        const pd::Rect b{from.x + speed * fly - 0.3f, from.y - 0.5f * fall * fly * fly - 0.3f, 0.6f, 0.6f};
        const float dog_x = dog_.x + vx * t;
        if (hawk) {
            if (swoop_left > kStep * 0.5f) {
                hawk_at.x += (dog_x - tune.swoop_behind_dog - hawk_at.x) * tune.swoop_rate_x;
                hawk_at.y += (run_.hawk.swoop_to.y - hawk_at.y) * tune.swoop_rate_y;
                swoop_left -= kStep;
            } else {
                hawk_at.x += (dog_x + run_.hawk.distance_ahead - hawk_at.x) * tune.hawk_follow_rate_x;
                hawk_at.y += (dog_.y + tune.hawk_above_dog - hawk_at.y) * tune.hawk_follow_rate_y;
            }
            if (overlaps(b, {hawk_at.x - 0.6f, hawk_at.y, 1.2f, 0.6f})) return true;
        }
        for (const Hazard& h : things_) {
            if (h.cost != kMouseHurt) continue;
            const float moving = std::clamp(t - h.start_in, 0.0f, std::max(0.0f, h.end_in - h.start_in));
            if (overlaps(b, moved(h.box, h.velocity * moving))) return true;
        }
    }
    return false;
}

double Autopilot::next_frame_seconds() const {
    // the next frame is taken to be as long as the longest of the last few, and never shorter than
    // the 1/60 s the plans were tuned at: a press planned for that long a wait is made now
    double longest = 1.0 / 60.0;
    for (const float d : recent_frames_) longest = std::max(longest, static_cast<double>(d));
    return longest;
}

double Autopilot::usual_frame_seconds() const {
    double sum = 0;
    int n = 0;
    for (const float d : recent_frames_)
        if (d > 0) {
            sum += d;
            ++n;
        }
    return n > 0 ? std::max(0.001, sum / n) : 1.0 / 60.0;
}

bool Autopilot::throw_now() const {
    if (boomerang_would_hit(0)) return true;
    // with frames longer than a physics step the moments a throw hits can fall between this frame
    // and the next: then the throw goes now, a little early, rather than a frame too late
    const float frame_s = static_cast<float>(next_frame_seconds());
    if (frame_s <= kStep) return false;
    bool between = false;
    for (float d = kStep; d < frame_s - 1e-4f && !between; d += kStep) between = boomerang_would_hit(d);
    return between && !boomerang_would_hit(frame_s);
}

float Autopilot::reach() const {
    // well within what a flight planned now can meet: it runs for the look-ahead's length, slowed
    // while a hurt's slow-down is on (the reach is then short of it, never past it)
    const float speed = run_.dog.run_speed * (run_.dog.slowed ? run_.tuning->slow_speed_factor : 1.0f);
    return dog_.x + speed * kHorizon + kHalfWidth - kNoticeInside;
}

float Autopilot::front(const Hazard& h) {
    // a thing on its path counts from where it will be at the end of the look-ahead
    const float moving = std::clamp(kHorizon - h.start_in, 0.0f, std::max(0.0f, h.end_in - h.start_in));
    return h.box.x + std::min(0.0f, h.velocity.x) * moving;
}

double Autopilot::state_time() const {
    // the run's state is that of the last physics step, which lies this much before the frame's time
    const pd::Time& t = world().time();
    return t.scaled_time - static_cast<double>(t.step_alpha) * t.fixed_delta;
}

uint64_t Autopilot::started_paths() const {
    uint64_t sum = 0;
    for (const Hazard& h : things_)
        if (h.started) sum += (uint64_t{h.id.index} << 32 | h.id.generation) * 0x9E3779B97F4A7C15ull;
    return sum;
}

void Autopilot::keep(const Plan& plan, double due_at) {
    Kept& k = kept_;
    k.valid = true;
    k.state_at = state_time();
    k.made_at = world().time().scaled_time;
    k.due_at = due_at;
    k.lift_at = plan.jump_at > 0 ? k.state_at + (std::floor(plan.jump_at / kStep + 0.5) + 1) * kStep : -1;
    k.double_at = plan.double_at;
    k.reach = reach();
    k.jumps_used = run_.dog.jumps_used;
    k.slowed = run_.dog.slowed;
    k.hawk = run_.hawk.present;
    k.hawk_dead = run_.hawk.dead;
    k.swooping = run_.hawk.swooping;
    k.hawk_hurt = run_.hawk.hurt_dog;
    k.started = started_paths();
    std::vector<char> met;
    evaluate(plan, &k.flight, &met);
    k.seen.clear();
    k.ahead.clear();
    for (size_t i = 0; i < things_.size(); ++i) {
        const Hazard& h = things_[i];
        if (front(h) > k.reach) continue;
        k.seen.push_back(h);
        if (!met[i]) k.ahead.push_back({h.id, h.box.x + h.box.w});
    }
}

const char* Autopilot::departed() const {
    const Kept& k = kept_;
    if (!k.valid) return "no plan";
    const RunView::Dog& dog = run_.dog;
    const RunView::Hawk& hawk = run_.hawk;
    if (dog.jumps_used != k.jumps_used) return "jumped or landed";
    if (dog.slowed != k.slowed) return "hurt";
    if (hawk.present != k.hawk || hawk.dead != k.hawk_dead || hawk.swooping != k.swooping ||
        hawk.hurt_dog != k.hawk_hurt)
        return "the hawk";
    // the dog where its flight said after as many physics steps as have run since, give or take the model's error
    const double steps = (state_time() - k.state_at) / kStep;
    const size_t i = static_cast<size_t>(std::max(0.0, std::floor(steps + 0.5)));
    if (i >= k.flight.size()) return "the flight ended";
    const Sample& a = k.flight[i];
    if (std::fabs(a.x - dog_.x) > kOffX || std::fabs(a.y - dog_.y) > kOffY || std::fabs(a.vy - dog_vy_) > kOffVy) {
        return "off its flight";
    }
    if (hawk.present && !hawk.dead && !hawk.hurt_dog &&
        (std::fabs(a.hawk.x - hawk.position.x) > kOffHawk || std::fabs(a.hawk.y - hawk.position.y) > kOffHawk)) {
        return "the hawk off its course";
    }
    // a floor's end, a slope, a pit or a thing come into reach
    const float now_reach = reach();
    for (const Segment& s : tops_)
        if ((s.x0 > k.reach && s.x0 <= now_reach) || (s.x1 > k.reach && s.x1 <= now_reach))
            return "a floor came into reach";
    for (const pd::Rect& p : pits_)
        if (p.x > k.reach && p.x <= now_reach) return "a pit came into reach";
    // and each thing seen where the plan expected it: a train's car, say, moves with its engine
    const float elapsed = static_cast<float>(world().time().scaled_time - k.made_at);
    for (const Hazard& h : things_) {
        const auto was = std::find_if(k.seen.begin(), k.seen.end(), [&](const Hazard& s) { return s.id == h.id; });
        if (was == k.seen.end()) {
            if (front(h) <= now_reach) return "a thing came into reach";
            continue;
        }
        const float moving = std::clamp(elapsed - was->start_in, 0.0f, std::max(0.0f, was->end_in - was->start_in));
        const pd::Rect expected = moved(was->box, was->velocity * moving);
        if (std::fabs(expected.x - h.box.x) > kOffThing || std::fabs(expected.y - h.box.y) > kOffThing)
            return "a thing is not where the plan expected it";
    }
    // a thing the flight was to pass by is gone before the dog passed it (taken, or struck by a throw)
    for (const Kept::Ahead& gone : k.ahead) {
        if (gone.right < dog_.x - 3) continue;
        if (std::none_of(things_.begin(), things_.end(), [&](const Hazard& h) { return h.id == gone.id; }))
            return "a thing ahead is gone";
    }
    if (started_paths() != k.started) return "a thing started along its path";
    return nullptr;
}

void Autopilot::update() {
    if (!look_at_run(run_)) return;
    // a press lasts one frame; letting go at once means the next press can jump again
    if (holding_ && run_.keys.jump) world().ui().release(*run_.keys.jump);
    holding_ = false;
    recent_frames_[recent_next_] = world().time().delta;
    recent_next_ = (recent_next_ + 1) % kRecentFrames;
    if (!run_.going || !run_.dog.present) {
        kept_.valid = false;
        return;
    }

    dog_ = run_.dog.position;
    dog_vy_ = run_.dog.velocity.y;
    jumps_left_ = std::max(0, 2 - run_.dog.jumps_used);
    const double now_s = world().time().scaled_time;
    const RunView::Hawk& hawk = run_.hawk;
    if (!hawk.present)
        hawk_seen_at_ = swoop_ended_at_ = -1e9;
    else if (hawk_seen_at_ < -1e8)
        hawk_seen_at_ = now_s;
    if (!hawk.swooping && swoop_elapsed_ >= 0) swoop_ended_at_ = now_s;
    if (hawk.swooping)
        // the swoop began in the routines of the last frame: its first step is already behind
        swoop_elapsed_ = (swoop_elapsed_ < 0 ? 0 : swoop_elapsed_) + world().time().delta;
    else
        swoop_elapsed_ = -1;
    slow_elapsed_ = run_.dog.slowed ? slow_elapsed_ + world().time().delta : 0.0f;
    look_ahead();

    if (run_.keys.action_ready && run_.keys.boomerangs > 0 && throw_now()) throw_boomerang();

    // a jump's force waits for the next physics step: a second press before it would add to it
    // (three frames at 60 a second, less half a frame against rounding)
    const double now = world().time().scaled_time;
    const double tick = 1.0 / 60.0;
    if (jumps_left_ <= 0 || now < last_press_at_ + 2.5 * tick) return;
    // the plan kept holds until something departs from what it expected or its moment nears; the
    // next chance comes a frame from now, so a moment due before then is looked at now, not late
    const double frame_s = next_frame_seconds();
    const double usual_s = usual_frame_seconds();
    const char* why = departed();
    if (!why && kept_.lift_at >= 0) {
        // the plan chosen waits for its press: it comes on the last frame before the physics step
        // that is to lift the dog, or now when the next frame may come only after that step
        const double lifts = state_time() + kStep;
        if (lifts >= kept_.lift_at - 0.5 * kStep || now + usual_s >= kept_.lift_at - 1e-6) {
            const float second = kept_.double_at;
            press_jump();
            keep({0, second}, 1e18);
            return;
        }
    }
    if (!why && now < kept_.due_at - frame_s + 0.5 * tick) return;
    ++plans;
    // on a calm stretch (nothing to avoid, nothing a jump would reach) there is nothing to plan
    fly_on();
    const float stay = cost_of(on_flight_[static_cast<size_t>(on_last_)], {-1, -1});
    if (std::fabs(stay) < 0.01f && plan_cost({0, -1}) >= stay - 0.01f &&
        (jumps_left_ < 2 || plan_cost({0, 0.3f}) >= stay - 0.01f)) {
        keep({-1, -1}, 1e18);
        return;
    }
    // the best plan that jumps now, against the best one that does not
    std::vector<float> doubles{-1};
    if (jumps_left_ >= 2)
        for (float d = 0.08f; d <= 0.9f; d += 0.12f) doubles.push_back(d);
    std::vector<float> costs;
    costs_at(0, doubles, costs);
    float best_now = 1e12f, now_double = -1;
    for (size_t k = 0; k < doubles.size(); ++k)
        if (costs[k] < best_now) {
            best_now = costs[k];
            now_double = doubles[k];
        }
    float best_later = stay;
    Plan later{-1, -1};
    // a later press can only come on a later frame, and it lifts the dog at the first physics step
    // after that frame: the plans that wait are those whose press a coming frame can make, one for
    // each physics step such a frame lifts the dog at (every step near at hand, every few further on).
    // They are worth a look when jumping now beats running on, or when running on costs something:
    // a press to come may then beat both (the second press of a double jump begun, say)
    const double into = std::clamp(now - state_time(), 0.0, static_cast<double>(kStep));
    const bool look_later = best_now < stay || stay > kBother;
    int last_lift = 1;
    for (int j = 1; look_later; ++j) {
        const double press = into + j * usual_s;
        if (press > 0.8 + 1e-6) break;
        const int lift = static_cast<int>(std::floor(press / kStep + 1e-6)) + 1;
        if (lift <= last_lift || (lift > kFineSteps && lift < last_lift + 3)) continue;
        last_lift = lift;
        const float at = static_cast<float>(lift - 1) * kStep;
        costs_at(at, doubles, costs);
        for (size_t k = 0; k < doubles.size(); ++k)
            if (costs[k] < best_later) {
                best_later = costs[k];
                later = {at, doubles[k]};
            }
    }
    // a tie means the best later plan jumps too: take it now, before the chance slips between frames
    if (best_now <= best_later) {
        press_jump();
        keep({0, now_double}, now_double >= 0 ? now + now_double : 1e18);
        return;
    }
    // waiting is better: look again a little before the better jump is due; with no jump better
    // than running on, while something lies ahead to dodge, every few frames, as a jump that comes
    // later than the plans reach may yet dodge it
    if (later.jump_at >= 0)
        keep(later, now + std::clamp(static_cast<int>(later.jump_at * 60.0f * 0.5f), 1, 4) * tick);
    else
        keep(later, stay > kBother ? now + 4 * tick : 1e18);
}
