#include "platform/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"
#include "platform/TextEffect.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/TextRenderer.h"

namespace pd::sdl {

namespace {

uint8_t u8(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

SDL_FRect frect(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

/// A texture made for about this size is copied 1:1 on whole pixels: sharp, and the software
/// renderer's copy without scaling is many times faster than a scaled one.
SDL_FRect snapped(const Rect& r, int tex_w, int tex_h) {
    if (std::fabs(r.w - static_cast<float>(tex_w)) <= 1.5f && std::fabs(r.h - static_cast<float>(tex_h)) <= 1.5f)
        return {std::round(r.x + (r.w - static_cast<float>(tex_w)) / 2),
                std::round(r.y + (r.h - static_cast<float>(tex_h)) / 2), static_cast<float>(tex_w),
                static_cast<float>(tex_h)};
    return frect(r);
}

/// Where the camera was at the last two physics steps, so a camera moved in physics steps
/// is drawn between them like the bodies it follows.
class CameraTrail final : public Component {
public:
    // after every game hook of the step, so it sees where the step put the camera
    static constexpr int execution_order = 1000000;
    Vec3 previous{}, current{};
    float previous_size = 0, current_size = 0;
    bool has = false;

    void fixed_update() override {
        auto* cam = object().get_component<Camera>();
        if (!cam) return;
        const Vec3 p = object().position();
        if (!has) {
            previous = current = p;
            previous_size = current_size = cam->ortho_size;
            has = true;
            return;
        }
        previous = current;
        previous_size = current_size;
        current = p;
        current_size = cam->ortho_size;
    }
};

void set_tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, u8(c.r), u8(c.g), u8(c.b));
    SDL_SetTextureAlphaMod(t, u8(c.a));
}

/// A picture's tint; blended unless copy() finds a solid part to copy plainly.
void prepare(const Picture& pic, Color c) {
    if (!pic.tiles) {
        set_tint(pic.texture, c);
        SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
        return;
    }
    for (const PictureTile& t : *pic.tiles) {
        set_tint(t.texture, c);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
}

bool whole(float v) { return v == std::floor(v); }

/// FNV-1a over what makes up a picture.
class Signature final {
public:
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(T); ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    void add(const std::string& s) {
        add(s.size());
        for (const char c : s) h_ = (h_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    void add(const Rect& r) {
        for (const float f : {r.x, r.y, r.w, r.h}) add(f);
    }
    void add(const Color& c) {
        for (const float f : {c.r, c.g, c.b, c.a}) add(f);
    }
    void add(const Vec2& v) {
        add(v.x);
        add(v.y);
    }
    void add(const Vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    template <class... Ts>
    void all(const Ts&... v) {
        (add(v), ...);
    }
    uint64_t value() const { return h_ == 0 ? 1 : h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

// ---- frame statistics ---------------------------------------------------------------------

void FrameStats::push(float seconds) {
    times_[next_] = seconds;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
}

float FrameStats::fps() const {
    float total = 0;
    int n = 0;
    for (int i = count_ - 1; i >= 0 && total < 0.5f; --i, ++n) total += at(i);
    return total > 0 ? static_cast<float>(n) / total : 0;
}

// ---- the renderer -------------------------------------------------------------------------

struct Renderer::SpriteItem {
    const SpriteRenderer* sprite;
    Vec2 offset;  // interpolation: drawn position minus the object's position
    int seq;
    bool with_camera;  // hangs from the camera: where it shows on the screen stays put
};

/// Where the camera shows the world in this frame.
struct Renderer::SpriteView {
    Object* cam_obj;
    Vec2 cam_offset;  // interpolation: the camera's drawn position minus its position
    Rect view;        // the world on the screen
    Rect ahead;       // and what the run is about to reach, whose pictures are made ahead of time
    float ppu;        // screen pixels per world unit
    float sw, sh;     // the screen
};

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // pictures are drawn scaled a little (between rasterisation steps), and text with the object's scale
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG))
        log::warning(std::string("render: no PNG support: ") + IMG_GetError());
    pictures_ = std::make_unique<PictureCache>(renderer_, assets_dir() + "/art");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (std::string(info.name) == "software") {
            pictures_->set_exact_sizes(true);
            truncates_ = true;
        }
        // (0: no limit, as in the software renderer)
        const int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : 16384,
                                   info.max_texture_height > 0 ? info.max_texture_height : 16384);
        PictureCache::set_max_side(limit);
    }
    text_ = std::make_unique<TextRenderer>(renderer_);
}

Renderer::~Renderer() = default;

uint64_t Renderer::textures_created() const { return pictures_->textures_created() + text_->textures_created(); }

void Renderer::reset_textures() {
    pictures_->clear();
    text_->clear();
}

void Renderer::set_synchronous(bool on) { pictures_->set_synchronous(on); }

void Renderer::scene_loaded(const World& world, const std::string& name) {
    pictures_->scene_changed();
    // what the workers hold rasterised at once: two screens
    pictures_->set_in_flight_budget(2 * static_cast<size_t>(world.screen_width()) *
                                    static_cast<size_t>(world.screen_height()));
    if (!preloads_read_) {
        preloads_read_ = true;
        // sizes in pixels on a screen 1080 pixels high; everything drawn scales with the height
        const DataFile list = DataFile::load(assets_dir() + "/data/preload.json", "render");
        for (size_t i = 0, n = list.size("preload"); i < n; ++i) {
            const std::string at = "preload." + std::to_string(i);
            std::vector<PictureRequest> pictures;
            for (size_t k = 0, m = list.size(at + ".pictures"); k < m; ++k) {
                const std::string pk = at + ".pictures." + std::to_string(k);
                // "part": only the part on the screen shows; its top left from the screen's centre
                pictures.push_back({list.get_string(pk + ".path", ""), list.get_float(pk + ".w", 0),
                                    list.get_float(pk + ".h", 0), list.get_int(pk + ".tiled", 0) != 0,
                                    list.is_list(pk + ".part"), list.get_float(pk + ".part.0", 0),
                                    list.get_float(pk + ".part.1", 0)});
            }
            preloads_.emplace_back(list.get_string(at + ".while", ""), std::move(pictures));
        }
    }
    const float k = static_cast<float>(world.screen_height()) / 1080.0f;
    for (const auto& [while_scene, pictures] : preloads_) {
        if (while_scene != name) continue;
        std::vector<PictureRequest> scaled = pictures;
        for (PictureRequest& p : scaled)
            for (float* v : {&p.w, &p.h, &p.left, &p.top}) *v *= k;
        pictures_->preload(scaled, static_cast<float>(world.screen_width()), static_cast<float>(world.screen_height()));
    }
}

void Renderer::copy(const Picture& pic, Color tint, const SDL_Rect* src_in, const SDL_FRect& dst, int flip) {
    if (probing_) return;  // the first look at a scene only asks for its pictures
    const SDL_Rect src = src_in ? *src_in : SDL_Rect{0, 0, pic.w, pic.h};
    if (pic.tiles) {
        copy_tiles(pic, tint, src, dst, flip);
        return;
    }
    if (flip != SDL_FLIP_NONE) {
        SDL_RenderCopyExF(renderer_, pic.texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // copied 1:1, a picture is copied band by band: its solid parts plainly, what shows through
    // blended, what is empty (or off the screen) not at all
    const bool one_to_one =
        static_cast<float>(src.w) == dst.w && static_cast<float>(src.h) == dst.h && whole(dst.x) && whole(dst.y);
    if (!one_to_one || !pic.bands) {
        SDL_RenderCopyF(renderer_, pic.texture, &src, &dst);
        return;
    }
    const bool plain_ok = u8(tint.a) == 255;
    const int ox = static_cast<int>(dst.x) - src.x, oy = static_cast<int>(dst.y) - src.y;
    const SDL_Rect screen{0, 0, view_w_, view_h_};
    auto piece = [&](int x0, int x1, int y, int h, bool plain) {
        x0 = std::max(x0, src.x);
        x1 = std::min(x1, src.x + src.w);
        if (x1 <= x0 || h <= 0) return;
        SDL_Rect d{x0 + ox, y + oy, x1 - x0, h};
        SDL_Rect on{};
        if (!SDL_IntersectRect(&d, &screen, &on)) return;
        const SDL_Rect s{on.x - ox, on.y - oy, on.w, on.h};
        if (plain) SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, pic.texture, &s, &on);
        if (plain) SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
        ++(plain ? counters_.plain_pieces : counters_.blended_pieces);
    };
    for (const PixelBand& b : pic.bands->bands) {
        const int y0 = std::max(b.y, src.y), y1 = std::min(b.y + b.h, src.y + src.h);
        if (y1 <= y0) continue;
        for (size_t i = b.first; i < b.first + b.count; ++i) {
            const PixelSpan& sp = pic.bands->spans[i];
            if (sp.kind == PixelSpan::Empty) continue;
            piece(sp.x0, sp.x1, y0, y1 - y0, plain_ok && sp.kind == PixelSpan::Solid);
        }
    }
}

void Renderer::copy_tiles(const Picture& pic, Color tint, const SDL_Rect& src, const SDL_FRect& dst, int flip) {
    if (src.w <= 0 || src.h <= 0) return;
    const bool fx = (flip & SDL_FLIP_HORIZONTAL) != 0, fy = (flip & SDL_FLIP_VERTICAL) != 0;
    // Where each tile's part lands, in output pixels. GL covers the pixels whose centres are
    // inside a rectangle, so tiles meeting on the same edge, whole or not, leave no gap and cover
    // no pixel twice, and each maps its pixels exactly as the whole picture would. SDL's software
    // renderer cuts a rectangle's place and size to whole pixels: there the whole picture's edges
    // are where it would cut them, and the tiles meet on whole pixels between them, the one on
    // each side of a join finding the same edge (a tile scaled shows its part up to half a
    // pixel from where the whole would).
    auto span = [this](float at, float len, float k) {
        at *= k;
        len *= k;
        if (!truncates_) return std::pair{at, at + len};
        const float a = std::trunc(at);
        return std::pair{a, a + std::trunc(len)};
    };
    // (plain names: the lambdas below cannot take structured bindings in the page's compiler)
    const std::pair<float, float> across = span(dst.x, dst.w, out_kx_), down = span(dst.y, dst.h, out_ky_);
    const float l = across.first, r = across.second, t = down.first, b = down.second;
    const float kx = (r - l) / static_cast<float>(src.w), ky = (b - t) / static_cast<float>(src.h);
    auto edge = [this](float v) { return truncates_ ? std::round(v) : v; };
    auto at_x = [&](int c) { return edge(l + static_cast<float>(fx ? src.x + src.w - c : c - src.x) * kx); };
    auto at_y = [&](int c) { return edge(t + static_cast<float>(fy ? src.y + src.h - c : c - src.y) * ky); };
    // back in drawing units: a hair more than the whole pixels, so that cutting them finds them again
    const float ex = out_kx_ == 1 || !truncates_ ? 0 : 1e-3f, ey = out_ky_ == 1 || !truncates_ ? 0 : 1e-3f;
    for (const PictureTile& tile : *pic.tiles) {
        const int x0 = std::max(tile.x, src.x), x1 = std::min(tile.x + tile.w, src.x + src.w);
        const int y0 = std::max(tile.y, src.y), y1 = std::min(tile.y + tile.h, src.y + src.h);
        if (x1 <= x0 || y1 <= y0) continue;
        const float left = std::min(at_x(x0), at_x(x1)), right = std::max(at_x(x0), at_x(x1));
        const float top = std::min(at_y(y0), at_y(y1)), bottom = std::max(at_y(y0), at_y(y1));
        if (right <= left || bottom <= top) continue;
        const Picture one{tile.texture, tile.tex_w, tile.tex_h, pic.native_w, pic.native_h, tile.bands, 0, 0, 0, 0,
                          nullptr};
        const SDL_Rect part{x0 - tile.x + tile.in_x, y0 - tile.y + tile.in_y, x1 - x0, y1 - y0};
        copy(one, tint, &part,
             SDL_FRect{(left + ex) / out_kx_, (top + ey) / out_ky_, (right - left + ex) / out_kx_,
                       (bottom - top + ey) / out_ky_},
             flip);
    }
}

void Renderer::fill(const Rect& r, Color c) {
    if (c.a <= 0) return;
    SDL_SetRenderDrawColor(renderer_, u8(c.r), u8(c.g), u8(c.b), u8(c.a));
    const SDL_FRect f = frect(r);
    SDL_RenderFillRectF(renderer_, &f);
}

void Renderer::placeholder(const Rect& r, Color c) {
    // a missing picture: a quiet grey box, visible but never mistaken for art
    fill(r, Color{0.55f, 0.56f, 0.58f, 0.8f * clamp01(c.a)});
    SDL_SetRenderDrawColor(renderer_, 90, 92, 96, u8(c.a));
    const SDL_FRect f = frect(r);
    SDL_RenderDrawRectF(renderer_, &f);
}

bool Renderer::draw_if_changed(World& world) {
    // (the new sizes count in the signature: a frame that shows them is drawn)
    pictures_->make_new_sizes();
    const uint64_t sig = frame_signature(world);
    if (sig != 0 && signed_ && sig == signature_) {
        gathered_ = false;
        ++frames_kept_;
        // what the workers finished is taken now, so a frame soon shows it (the signature counts it)
        pictures_->take_finished(picture_clock(world));
        return false;
    }
    draw(world);
    signature_ = sig;
    signed_ = sig != 0;
    ++frames_drawn_;
    return true;
}

uint64_t Renderer::frame_signature(World& world) {
    gathered_ = false;
    if (show_stats || pictures_->old_scene_waiting() || world.ui().focused_field()) return 0;
    Signature sig;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    sig.all(ow, oh, world.screen_width(), world.screen_height());
    // a picture the workers finished may stand in for a stand-in drawn last time
    sig.add(textures_created());
    // (a game pad's focus moving from control to control changes the picture)
    sig.all(static_cast<const void*>(world.ui().selected()), static_cast<const void*>(world.ui().focused()),
            world.ui().focus_shown);
    if (Camera* cam = world.main_camera()) {
        gathered_view_ = std::make_unique<SpriteView>(camera_view(world));
        const SpriteView& v = *gathered_view_;
        gather_sprites(world, v);
        sig.all(cam->background, v.view, sprites_.size());
        for (const SpriteItem& item : sprites_) {
            const SpriteRenderer& sp = *item.sprite;
            const Object& o = sp.object();
            sig.all(static_cast<const void*>(&sp), sp.picture, sp.color, o.position(), item.offset, o.lossy_scale(),
                    sp.size, sp.pivot, sp.tile, sp.flip_x, sp.flip_y);
            if (item.with_camera) sig.add(o.position() - v.cam_obj->position());
        }
    } else {
        sprites_.clear();
    }
    ui_items_ = world.ui().draw_list();
    sig.add(ui_items_.size());
    for (const UiDrawItem& item : ui_items_) {
        const Graphic* g = item.graphic;
        sig.add(static_cast<const void*>(g));
        if (!g) continue;
        sig.all(g->revision(), g->draw_color(), item.rect, item.clipped);
        if (item.clipped) sig.add(item.clip);
        if (auto* image = dynamic_cast<const Image*>(g)) {
            sig.all(image->sprite, image->type, image->fill_method, image->fill_origin, image->fill_amount,
                    image->preserve_aspect, image->border);
            if (const RectTransform* rt = image->rect_transform(); rt && image->type == Image::Type::Sliced)
                sig.add(rt->placement().pixels_per_unit);
        } else if (auto* text = dynamic_cast<const Text*>(g)) {
            sig.all(text->font, text->h_align, text->v_align, text->wrap, text->best_fit, text->min_font_size,
                    text->rich_text);
            if (const RectTransform* rt = text->rect_transform()) {
                sig.add(rt->placement().pixels_per_unit);
                if (const Canvas* canvas = rt->canvas()) sig.add(canvas->scale_factor());
            }
            if (const auto* fx = text->object().get_component<TextEffect>()) {
                sig.all(fx->outline, fx->outline_color, fx->shadow_offset, fx->shadow_color);
            }
        }
    }
    gathered_ = true;
    return sig.value();
}

void Renderer::draw(World& world) {
    pictures_->make_new_sizes();
    counters_ = {};
    labels_drawn_.clear();
    SDL_GetRendererOutputSize(renderer_, &out_w_, &out_h_);
    // the world's screen size is what the game and the UI measure with; stretch if the target differs
    const float sx = static_cast<float>(out_w_) / static_cast<float>(world.screen_width());
    const float sy = static_cast<float>(out_h_) / static_cast<float>(world.screen_height());
    SDL_RenderSetScale(renderer_, sx, sy);
    out_kx_ = sx;
    out_ky_ = sy;
    view_w_ = world.screen_width();
    view_h_ = world.screen_height();
    SDL_RenderSetClipRect(renderer_, nullptr);

    Camera* cam = world.main_camera();
    if (pictures_->old_scene_waiting()) {
        // A new scene's first frame: a first look, drawing only what is made already, claims the
        // last scene's pictures it draws too; the rest go before it makes its own, so the two
        // scenes' pictures are never held together.
        pictures_->set_probing(true);
        probing_ = true;
        const auto still = still_on_camera_;  // the look sees nothing move: it is the same frame
        if (cam) draw_sprites(world);
        draw_ui(world);
        still_on_camera_ = still;
        probing_ = false;
        pictures_->set_probing(false);
        pictures_->release_old_scene();
        SDL_RenderSetClipRect(renderer_, nullptr);
        // a GL driver lets go of a deleted texture's memory only at its next draw (Mesa's does):
        // one invisible pixel, handed over now, frees the last scene's before the new one's are made
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderDrawPoint(renderer_, 0, 0);
        SDL_RenderFlush(renderer_);
        counters_ = {};
        labels_drawn_.clear();
    }
    const Color bg = cam ? cam->background : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(renderer_, u8(bg.r), u8(bg.g), u8(bg.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    if (cam) draw_sprites(world);
    draw_ui(world);
    if (show_stats) draw_stats();
    SDL_RenderSetClipRect(renderer_, nullptr);

    pictures_->end_frame(picture_clock(world));
    text_->end_frame();
}

double Renderer::picture_clock(const World& world) {
    // the world's real seconds; another world drawn begins its clock again, and this one goes on
    const double t = world.unscaled_clock();
    if (t > world_clock_) picture_clock_ += t - world_clock_;
    world_clock_ = t;
    return picture_clock_;
}

Renderer::SpriteView Renderer::camera_view(World& world) {
    Camera* cam = world.main_camera();
    Object& cam_obj = cam->object();
    const float alpha = world.time().step_alpha;

    // the camera, between its last two physics-step positions when only physics steps moved it
    auto* trail = cam_obj.get_component<CameraTrail>();
    if (!trail) trail = &cam_obj.add_component<CameraTrail>();
    Vec3 cam_pos = cam_obj.position();
    float ortho = cam->ortho_size;
    Vec2 cam_offset{};
    if (trail->has && trail->current == cam_pos && trail->current_size == ortho) {
        const Vec3 drawn = lerp(trail->previous, trail->current, alpha);
        cam_offset = {drawn.x - cam_pos.x, drawn.y - cam_pos.y};
        cam_pos = drawn;
        ortho = lerp(trail->previous_size, trail->current_size, alpha);
    }
    const float sw = static_cast<float>(world.screen_width()), sh = static_cast<float>(world.screen_height());
    const float view_h = ortho * 2;
    const float view_w = view_h * sw / sh;
    const Rect view{cam_pos.x - view_w / 2, cam_pos.y - view_h / 2, view_w, view_h};
    const Rect ahead{view.x - view.w * 0.5f, view.y - view.h * 0.5f, view.w * 2.5f, view.h * 2};
    return {&cam_obj, cam_offset, view, ahead, sh / view_h, sw, sh};
}

void Renderer::gather_sprites(World& world, const SpriteView& v) {
    const float alpha = world.time().step_alpha;
    // every sprite of active objects, with the interpolation offset of the moving body it rides on
    sprites_.clear();
    int seq = 0;
    auto visit = [&](auto& self, Object* o, Vec2 offset, bool with_camera) -> void {
        if (!o->active_self() || o->destroying()) return;
        if (o == v.cam_obj) {
            offset = v.cam_offset;
            with_camera = true;
        }
        for (const auto& c : o->components()) {
            if (auto* body = Object::as<Body>(c.get())) {
                if (body->type != BodyType::Static && body->synced_position == o->position()) {
                    const Vec2 cur = body->current_position(), prev = body->previous_position();
                    offset = {lerp(prev.x, cur.x, alpha) - cur.x, lerp(prev.y, cur.y, alpha) - cur.y};
                }
            }
        }
        for (const auto& c : o->components())
            if (auto* s = Object::as<SpriteRenderer>(c.get()); s && s->enabled())
                sprites_.push_back({s, offset, seq++, with_camera});
        for (Object* child : o->children()) self(self, child, offset, with_camera);
    };
    for (Object* root : world.roots()) visit(visit, root, Vec2{}, false);
    std::sort(sprites_.begin(), sprites_.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.sprite->sorting_layer != b.sprite->sorting_layer)
            return a.sprite->sorting_layer < b.sprite->sorting_layer;
        if (a.sprite->order != b.sprite->order) return a.sprite->order < b.sprite->order;
        return a.seq < b.seq;
    });

    // a picture hanging from the camera in several copies is a layer scrolling within the scenery
    // (its copies side by side), not a backdrop that stays put like the sky
    copies_on_camera_.clear();
    for (const SpriteItem& item : sprites_)
        if (item.with_camera && !item.sprite->picture.empty()) ++copies_on_camera_[item.sprite->picture];
}

void Renderer::draw_sprites(World& world) {
    // what frame_signature() gathered for this frame, or gathered now
    const SpriteView v = gathered_ && gathered_view_ ? *gathered_view_ : camera_view(world);
    if (!gathered_ || !gathered_view_) gather_sprites(world, v);
    next_still_.clear();
    // a zooming camera draws every picture at a new size on each frame
    // (and for a moment after: a zoom's frames may hold still between its physics steps, and each
    // still frame would ask for every picture at its exact size)
    if (!probing_ && last_ppu_ > 0 && v.ppu != last_ppu_) zoomed_at_ = picture_clock_;
    pictures_->set_in_motion(!probing_ && zoomed_at_ >= 0 && picture_clock_ - zoomed_at_ < kZoomSettles);
    for (const SpriteItem& item : sprites_) draw_sprite(item, v);
    pictures_->set_in_motion(false);
    if (!probing_) last_ppu_ = v.ppu;
    still_on_camera_.swap(next_still_);
}

void Renderer::draw_sprite(const SpriteItem& item, const SpriteView& v) {
    const SpriteRenderer& s = *item.sprite;
    const Color color = s.color;
    if (color.a <= 0) return;
    const Object& o = s.object();
    const Vec3 p3 = o.position();
    const Vec2 p{p3.x + item.offset.x, p3.y + item.offset.y};
    const Vec3 scale = o.lossy_scale();
    const float w = s.size.x * std::fabs(scale.x), h = s.size.y * std::fabs(scale.y);
    if (w <= 0 || h <= 0) return;
    // a negative scale mirrors the picture about its pivot
    const float left = scale.x < 0 ? p.x - (1 - s.pivot.x) * w : p.x - s.pivot.x * w;
    const float bottom = scale.y < 0 ? p.y - (1 - s.pivot.y) * h : p.y - s.pivot.y * h;
    const Rect wb{left, bottom, w, h};
    const Rect& view = v.view;
    const float ppu = v.ppu;
    const Rect screen{(wb.x - view.x) * ppu, (view.y + view.h - (wb.y + wb.h)) * ppu, w * ppu, h * ppu};
    if (!view.overlaps(wb)) {
        ++counters_.culled;
        // what the run is about to reach gets its texture ahead of time
        if (!s.picture.empty() && s.tile.x <= 0 && s.tile.y <= 0 && v.ahead.overlaps(wb))
            pictures_->prefetch(s.picture, screen.w, screen.h);
        return;
    }
    const bool fx = s.flip_x != (scale.x < 0), fy = s.flip_y != (scale.y < 0);
    const auto flip = static_cast<SDL_RendererFlip>((fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0));

    if (s.picture.empty()) {
        fill(screen, color);
        ++counters_.sprites;
        return;
    }
    const bool tiled = s.tile.x > 0 || s.tile.y > 0;
    // a picture much larger than the screen that stays put on it (the sky, not a layer that
    // scrolls within the scenery): only the part on the screen is made and kept
    const Vec3 on_camera = item.with_camera ? o.position() - v.cam_obj->position() : Vec3{};
    bool still = false;
    if (item.with_camera) {
        auto was = still_on_camera_.find(&s);
        // (first seen, it is taken to stay, so the sky is never made whole, unless it is one of
        // a layer's copies: those are made whole at once, never first in part)
        still = was == still_on_camera_.end() ? copies_on_camera_[s.picture] == 1 : was->second == on_camera;
        next_still_.emplace(&s, on_camera);
    }
    if (!tiled && still && flip == SDL_FLIP_NONE && (screen.w > v.sw * 1.1f || screen.h > v.sh * 1.1f) &&
        draw_screen_part(s.picture, screen, color, v))
        return;
    const float tw = s.tile.x > 0 ? s.tile.x * std::fabs(scale.x) * ppu : screen.w;
    const float th = s.tile.y > 0 ? s.tile.y * std::fabs(scale.y) * ppu : screen.h;
    const Picture pic = pictures_->get(s.picture, tiled ? tw : screen.w, tiled ? th : screen.h, tiled);
    if (!pic.texture) {
        placeholder(screen, color);
        ++counters_.sprites;
        return;
    }
    prepare(pic, color);
    if (!tiled) {
        const SDL_FRect dst = snapped(screen, pic.w, pic.h);
        copy(pic, color, nullptr, dst, flip);
        ++counters_.sprites;
        return;
    }
    draw_tiles(pic, color, screen, tw, th, fx, fy, v);
}

bool Renderer::draw_screen_part(const std::string& picture, const Rect& screen, Color color, const SpriteView& v) {
    const Picture part = pictures_->get_part(picture, screen.x, screen.y, screen.w, screen.h, v.sw, v.sh);
    if (!part.texture || part.full_w <= 0) return false;
    prepare(part, color);
    const float kx = screen.w / static_cast<float>(part.full_w), ky = screen.h / static_cast<float>(part.full_h);
    const Rect at{screen.x + static_cast<float>(part.crop_x) * kx, screen.y + static_cast<float>(part.crop_y) * ky,
                  static_cast<float>(part.w) * kx, static_cast<float>(part.h) * ky};
    copy(part, color, nullptr, snapped(at, part.w, part.h));
    ++counters_.sprites;
    ++counters_.parts;
    return true;
}

void Renderer::draw_tiles(const Picture& pic, Color color, const Rect& screen, float tw, float th, bool fx, bool fy,
                          const SpriteView& v) {
    const auto flip = static_cast<SDL_RendererFlip>((fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0));
    // tiles on whole pixels, each copied 1:1 when its texture fits it: neighbours share their
    // edges (or overlap by a pixel), so no seam shows; only the visible ones are drawn
    const bool one_to_one =
        std::fabs(tw - static_cast<float>(pic.w)) <= 1.5f && std::fabs(th - static_cast<float>(pic.h)) <= 1.5f;
    const float x_end = screen.x + screen.w, y_end = screen.y + screen.h;
    const float first_x = screen.x + std::max(0.0f, std::floor(-screen.x / tw)) * tw;
    const float first_y = screen.y + std::max(0.0f, std::floor(-screen.y / th)) * th;
    for (float ty = first_y; ty < y_end - 0.01f && ty < v.sh; ty += th) {
        for (float tx = first_x; tx < x_end - 0.01f && tx < v.sw; tx += tw) {
            const float cw = std::min(tw, x_end - tx), ch = std::min(th, y_end - ty);
            const int x0 = static_cast<int>(std::lround(tx)), y0 = static_cast<int>(std::lround(ty));
            SDL_Rect src{
                0, 0, std::clamp(static_cast<int>(std::ceil(static_cast<float>(pic.w) * cw / tw - 0.01f)), 1, pic.w),
                std::clamp(static_cast<int>(std::ceil(static_cast<float>(pic.h) * ch / th - 0.01f)), 1, pic.h)};
            SDL_Rect dst{x0, y0, 0, 0};
            if (one_to_one) {
                dst.w = src.w;
                dst.h = src.h;
            } else {
                dst.w = static_cast<int>(std::lround(tx + cw)) - x0;
                dst.h = static_cast<int>(std::lround(ty + ch)) - y0;
            }
            if (dst.w <= 0 || dst.h <= 0) continue;
            // a cut tile keeps the part of the picture next to where the run of tiles starts
            if (fy) src.y = pic.h - src.h;
            if (fx) src.x = pic.w - src.w;
            copy(pic, color, &src,
                 SDL_FRect{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                           static_cast<float>(dst.h)},
                 flip);
            ++counters_.sprites;
        }
    }
}

void Renderer::draw_ui(World& world) {
    bool clipping = false;
    if (!gathered_) ui_items_ = world.ui().draw_list();
    gathered_ = false;  // the next look gathers afresh
    for (const UiDrawItem& item : ui_items_) {
        if (!item.graphic) continue;
        if (item.clipped) {
            const SDL_Rect clip{static_cast<int>(std::floor(item.clip.x)), static_cast<int>(std::floor(item.clip.y)),
                                static_cast<int>(std::ceil(item.clip.w)), static_cast<int>(std::ceil(item.clip.h))};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipping = false;
        }
        ++counters_.ui_items;
        if (auto* image = dynamic_cast<const Image*>(item.graphic))
            draw_image(*image, item);
        else if (auto* text = dynamic_cast<const Text*>(item.graphic))
            draw_text(world, *text, item);
    }
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::draw_image(const Image& image, const UiDrawItem& item) {
    const Color color = image.draw_color();
    if (color.a <= 0.002f) return;
    Rect r = item.rect;
    if (r.w <= 0 || r.h <= 0) return;
    if (image.sprite.empty()) {
        fill(image.filled_rect(r), color);
        return;
    }
    if (image.preserve_aspect) {
        const auto [nw, nh] = pictures_->native_size(image.sprite);
        if (nw > 0 && nh > 0) {
            const float k = std::min(r.w / static_cast<float>(nw), r.h / static_cast<float>(nh));
            const float w = static_cast<float>(nw) * k, h = static_cast<float>(nh) * k;
            r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
        }
    }
    if (image.type == Image::Type::Sliced) {
        // corners keep their size in canvas units; the edges and the middle stretch
        const RectTransform* rt = image.rect_transform();
        const float ppu = rt ? rt->placement().pixels_per_unit.y : 1.0f;
        const auto [nw, nh] = pictures_->native_size(image.sprite);
        const Image::Border& b = image.border;
        if (nw > 0 && nh > 0 && (b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)) {
            const Picture pic =
                pictures_->get(image.sprite, static_cast<float>(nw) * ppu, static_cast<float>(nh) * ppu);
            if (!pic.texture) {
                placeholder(r, color);
                return;
            }
            prepare(pic, color);
            const float kx = static_cast<float>(pic.w) / static_cast<float>(nw),
                        ky = static_cast<float>(pic.h) / static_cast<float>(nh);
            const int sx[4] = {0, static_cast<int>(b.left * kx), pic.w - static_cast<int>(b.right * kx), pic.w};
            const int sy[4] = {0, static_cast<int>(b.top * ky), pic.h - static_cast<int>(b.bottom * ky), pic.h};
            const float bl = std::min(b.left * ppu, r.w / 2), br = std::min(b.right * ppu, r.w / 2);
            const float bt = std::min(b.top * ppu, r.h / 2), bb = std::min(b.bottom * ppu, r.h / 2);
            // the pieces meet on whole pixels: a shared fractional column would be blended twice, a seam
            const float dx[4] = {std::round(r.x), std::round(r.x + bl), std::round(r.x + r.w - br),
                                 std::round(r.x + r.w)};
            const float dy[4] = {std::round(r.y), std::round(r.y + bt), std::round(r.y + r.h - bb),
                                 std::round(r.y + r.h)};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                    const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                    if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) copy(pic, color, &src, dst);
                }
            return;
        }
    }
    const Picture pic = pictures_->get(image.sprite, r.w, r.h);
    if (!pic.texture) {
        placeholder(r, color);
        return;
    }
    prepare(pic, color);
    if (image.type == Image::Type::Filled) {
        const Rect f = image.filled_rect(r);
        if (f.w <= 0 || f.h <= 0) return;
        // the shown part of the picture matches the shown part of the rect
        const float u0 = (f.x - r.x) / r.w, v0 = (f.y - r.y) / r.h;
        const SDL_Rect src{static_cast<int>(std::lround(u0 * pic.w)), static_cast<int>(std::lround(v0 * pic.h)),
                           std::max(1, static_cast<int>(std::lround(f.w / r.w * pic.w))),
                           std::max(1, static_cast<int>(std::lround(f.h / r.h * pic.h)))};
        copy(pic, color, &src, frect(f));
        return;
    }
    copy(pic, color, nullptr, snapped(r, pic.w, pic.h));
}

void Renderer::draw_text(World& world, const Text& text, const UiDrawItem& item) {
    const RectTransform* rt = text.rect_transform();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    const float scale = canvas ? canvas->scale_factor() : static_cast<float>(world.screen_height()) / 1080.0f;
    if (scale <= 0) return;
    // the object's own scale stretches the texture, so a pulsing label is not rebuilt each frame
    const float k = rt ? rt->placement().pixels_per_unit.y / scale : 1.0f;
    if (k <= 0) return;
    const Rect& r = item.rect;
    const LabelTexture& tex = text_->label(text, r.w / k, r.h / k, scale, text.object().get_component<TextEffect>());
    ++counters_.labels;

    const float content_w = static_cast<float>(tex.w - 2 * tex.pad) * k,
                content_h = static_cast<float>(tex.h - 2 * tex.pad) * k;
    float x = r.x, y = r.y;
    if (text.h_align == HAlign::Center)
        x += (r.w - content_w) / 2;
    else if (text.h_align == HAlign::Right)
        x += r.w - content_w;
    if (text.v_align == VAlign::Middle)
        y += (r.h - content_h) / 2;
    else if (text.v_align == VAlign::Bottom)
        y += r.h - content_h;
    if (tex.texture)
        labels_drawn_.push_back(
            {&text.object(), r, {x, y, content_w, content_h}, tex.smallest_px, static_cast<int>(tex.lines.size())});
    const Color tint = text.tint();
    if (tex.texture && tint.a > 0.002f) {
        set_tint(tex.texture, tint);
        SDL_FRect dst{x - static_cast<float>(tex.pad) * k, y - static_cast<float>(tex.pad) * k,
                      static_cast<float>(tex.w) * k, static_cast<float>(tex.h) * k};
        if (std::fabs(k - 1) < 0.001f)
            dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tex.w), static_cast<float>(tex.h)};
        SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
    }

    // the focused field's selection, composition and caret, over its text
    InputField* field = world.ui().focused_field();
    if (!field || field->text_component.get() != &text) return;
    const float pad = static_cast<float>(tex.pad);
    const float line_h = tex.lines.empty() ? text.font_size() * scale : tex.lines[0].height;
    auto at = [&](int index) {
        if (tex.pieces.empty()) {
            // an empty field: the caret sits where the first letter would
            const float ax = text.h_align == HAlign::Left     ? 0.0f
                             : text.h_align == HAlign::Center ? content_w / 2
                                                              : content_w;
            return Vec2{x + ax, y};
        }
        const auto [cx, line] = tex.caret(index);
        const float top = line < static_cast<int>(tex.lines.size()) ? tex.lines[line].top : 0.0f;
        return Vec2{x + (cx - pad) * k, y + top * k};
    };
    const int caret = field->caret_position();
    const Color accent{0.2f, 0.45f, 0.95f, 1};
    const std::string& comp = field->composition();
    if (!comp.empty()) {
        const int n = utf8::length(comp);
        const Vec2 a = at(caret), b = at(caret + n);
        fill({a.x, a.y + line_h * k * 0.92f, std::max(1.0f, b.x - a.x), std::max(1.0f, 2.0f * scale)}, accent);
    } else if (field->has_selection()) {
        const int lo = std::min(caret, field->selection_anchor()), hi = std::max(caret, field->selection_anchor());
        const Vec2 a = at(lo), b = at(hi);
        fill({a.x, a.y, b.x - a.x, line_h * k}, Color{accent.r, accent.g, accent.b, 0.35f});
    }
    if (field->caret_visible()) {
        const Vec2 c = at(comp.empty() ? caret : caret + field->composition_cursor());
        const Color col = text.color();
        // a bar a little apart from the letter before it, thick enough to catch the eye on any screen
        fill({c.x + 1.5f * scale, c.y + line_h * k * 0.1f, std::max(2.0f, 3.5f * scale), line_h * k * 0.8f},
             Color{col.r, col.g, col.b, 1});
    }
}

void Renderer::draw_stats() {
    const float scale = std::max(1.0f, static_cast<float>(out_h_) / 720.0f);
    // at the top in the middle, under the band where the game keeps its counters and buttons
    const float gw = 240 * scale, gh = 70 * scale;
    const float x0 = std::max(8 * scale, (static_cast<float>(out_w_) - gw * 1.6f) / 2),
                y0 = static_cast<float>(out_h_) * 0.11f + 8 * scale;
    fill({x0, y0, gw, gh + 26 * scale}, Color{0, 0, 0, 0.6f});
    // bars of the last frames: 33 ms is the full height; the line marks 16.7 ms (60 fps)
    std::vector<SDL_FRect> good, slow;
    const int n = stats_.count();
    const float bw = gw / FrameStats::kFrames;
    for (int i = 0; i < n; ++i) {
        const float ms = stats_.at(i) * 1000.0f;
        const float bh = std::min(gh, ms / 33.3f * gh);
        const SDL_FRect r{x0 + static_cast<float>(FrameStats::kFrames - n + i) * bw, y0 + 26 * scale + gh - bh,
                          std::max(1.0f, bw - 0.5f), bh};
        (ms > 17.5f ? slow : good).push_back(r);
    }
    SDL_SetRenderDrawColor(renderer_, 90, 220, 120, 230);
    if (!good.empty()) SDL_RenderFillRectsF(renderer_, good.data(), static_cast<int>(good.size()));
    SDL_SetRenderDrawColor(renderer_, 240, 90, 70, 230);
    if (!slow.empty()) SDL_RenderFillRectsF(renderer_, slow.data(), static_cast<int>(slow.size()));
    fill({x0, y0 + 26 * scale + gh - gh / 2, gw, std::max(1.0f, scale)}, Color{1, 1, 1, 0.5f});
    char line[64];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms", static_cast<double>(stats_.fps()),
                  static_cast<double>(stats_.last() * 1000));
    const LabelTexture& t = text_->string(line, static_cast<int>(16 * scale), Color{1, 1, 1, 1}, true);
    if (t.texture) {
        const SDL_FRect dst{x0 + 6 * scale, y0 + 3 * scale, static_cast<float>(t.w), static_cast<float>(t.h)};
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
    }
    // which renderer draws, under the graph
    if (renderer_name.empty()) return;
    fill({x0, y0 + 26 * scale + gh, gw * 1.6f, 22 * scale}, Color{0, 0, 0, 0.6f});
    const LabelTexture& r =
        text_->string(renderer_name.substr(0, 48), static_cast<int>(14 * scale), Color{1, 1, 1, 1}, true);
    if (r.texture) {
        const SDL_FRect dst{x0 + 6 * scale, y0 + 28 * scale + gh, static_cast<float>(r.w), static_cast<float>(r.h)};
        SDL_RenderCopyF(renderer_, r.texture, nullptr, &dst);
    }
}

bool Renderer::save_png(const std::string& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        log::error(std::string("render: screenshot: ") + SDL_GetError());
        return false;
    }
    // read pixels ignores the drawing scale and clip
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (ok) {
        // the screen is opaque; a read-back alpha of 0 would make a see-through file
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(s, file.c_str()) == 0;
    }
    if (!ok)
        log::error("render: cannot write screenshot " + file + ": " + SDL_GetError());
    else
        log::info("render: screenshot " + file);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace pd::sdl
