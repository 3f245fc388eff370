/*
 * Keeps two kinds of change apart: setters that alter a value bump the revision, while tint fades
 * advance in update() without touching it. Text::runs() relies on that revision to decide when its
 * cached runs must be rebuilt, so a new setter that affects the runs has to call touch().
 */
#include "platform/ui/Graphic.h"

#include "platform/World.h"
#include "platform/ui/RectTransform.h"

namespace pd {

void Graphic::set_color(Color c) {
    if (c == color_) return;
    color_ = c;
    touch();
}

RectTransform* Graphic::rect_transform() const { return object().get_component<RectTransform>(); }

void Graphic::cross_fade_color(Color target, float duration, bool ignore_time_scale, bool use_alpha) {
    if (!use_alpha) target.a = tint_.a;
    // Besides finishing at once where no fade would be seen, this keeps a zero duration out of the
    // division in update().
    if (duration <= 0 || !object().active_in_hierarchy() || !enabled()) {
        fade_.active = false;
        tint_ = target;
        return;
    }
    // Starting from the current tint lets a new fade interrupt a running one without a jump.
    fade_ = {true, tint_, target, duration, 0, ignore_time_scale};
}

void Graphic::update() {
    if (!fade_.active) return;
    const Time& t = world().time();
    fade_.elapsed += fade_.unscaled ? t.unscaled_delta : t.delta;
    const float k = clamp01(fade_.elapsed / fade_.duration);
    tint_ = lerp(fade_.from, fade_.to, k);
    if (k >= 1) fade_.active = false;
}

Rect Image::filled_rect(const Rect& full) const {
    if (type != Type::Filled) return full;
    const float f = clamp01(fill_amount);
    Rect r = full;
    if (fill_method == FillMethod::Horizontal) {
        r.w = full.w * f;
        if (fill_origin == FillOrigin::End) r.x = full.x + full.w - r.w;
    } else {
        r.h = full.h * f;
        // With y pointing down, growing from the bottom moves the top edge: a height of 200 at
        // 0.25 gives h = 50 and y lower by 150.
        if (fill_origin == FillOrigin::Start) r.y = full.y + full.h - r.h;
    }
    return r;
}

void Text::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    touch();
}

void Text::set_font_size(float size) {
    if (size == font_size_) return;
    font_size_ = size;
    touch();
}

void Text::set_bold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    touch();
}

const std::vector<TextRun>& Text::runs() const {
    // rich_text is a public field that bumps no revision, so it is compared separately. The cached
    // revision starts at 0 and the real one at 1, which forces the first build.
    if (runs_revision_ != revision() || runs_rich_ != rich_text) {
        runs_revision_ = revision();
        runs_rich_ = rich_text;
        if (rich_text) {
            runs_ = parse_markup(text_, color(), font_size_, bold_);
        } else {
            runs_.clear();
            if (!text_.empty()) runs_.push_back({text_, color(), font_size_, bold_, false});
        }
    }
    return runs_;
}

std::string Text::plain_text() const {
    std::string out;
    for (const TextRun& r : runs()) out += r.text;
    return out;
}

}  // namespace pd
