#pragma once
// Draws a World with an SDL_Renderer: the sprites through the main camera (by sorting layer,
// then order; moving bodies and the camera interpolated between physics steps), every canvas
// on top by sort order (the advert's cover among them), and the frame-time overlay.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ui.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace pd {
class World;
class Image;
class Text;
class SpriteRenderer;
}  // namespace pd

namespace pd::sdl {

class PictureCache;
struct Picture;
struct PictureRequest;
class TextRenderer;

/// Real frame times of the last frames, for the frame-time overlay.
class FrameStats final {
public:
    static constexpr int kFrames = 120;
    void push(float seconds);
    /// Frames per second over the last half second or so.
    float fps() const;
    float last() const { return count_ ? times_[(next_ + kFrames - 1) % kFrames] : 0; }
    /// i = 0 is the oldest kept frame.
    float at(int i) const { return times_[(next_ + kFrames - count_ + i) % kFrames]; }
    int count() const { return count_; }

private:
    std::array<float, kFrames> times_{};
    int next_ = 0;
    int count_ = 0;
};

/// What the last draw did, for tests and the benchmark.
struct DrawCounters {
    int sprites = 0;  ///< sprite copies (a tiled sprite counts each tile)
    int culled = 0;   ///< sprites outside the view
    int ui_items = 0;
    int labels = 0;
    int plain_pieces = 0;    ///< bands of pictures copied without blending (solid)
    int blended_pieces = 0;  ///< bands of pictures copied blended
    int parts = 0;           ///< pictures of which only the part on the screen was made
};

/// A label as the last draw laid it out: its rect, where its text landed and its smallest size.
struct DrawnLabel {
    Ref<Object> object;
    Rect rect;
    Rect content;
    int smallest_px = 0;
    /// How many lines the text was laid out on.
    int lines = 0;
};

class Renderer final {
public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Clears to the camera's background and draws the whole frame (not presented).
    void draw(World& world);
    /// Draws the frame (as draw()) unless its picture would be the one drawn last: the same
    /// sprites, pictures, colours and places, the same UI, the same screen. True when drawn (then
    /// present it); false when the last picture still stands (present nothing).
    bool draw_if_changed(World& world);
    /// The next draw_if_changed() draws whatever it finds (the window was exposed or resized).
    void invalidate() { signed_ = false; }
    /// Frames draw_if_changed() drew and left as they were, since the renderer was made.
    uint64_t frames_drawn() const { return frames_drawn_; }
    uint64_t frames_kept() const { return frames_kept_; }
    /// Writes what was drawn last (call before presenting) as a PNG. False on failure (logged).
    bool save_png(const std::string& file);

    FrameStats& stats() { return stats_; }
    bool show_stats = false;
    /// What draws ("software", "opengl: llvmpipe ..."), shown under the frame times.
    std::string renderer_name;

    PictureCache& pictures() { return *pictures_; }
    TextRenderer& text() { return *text_; }
    const DrawCounters& counters() const { return counters_; }
    /// Every label of the last draw (the fit tests read it).
    const std::vector<DrawnLabel>& labels_drawn() const { return labels_drawn_; }
    /// Textures made for pictures and labels since the renderer was created.
    uint64_t textures_created() const;
    /// Forgets every texture (after a device reset, or when the art changed).
    void reset_textures();
    /// Rasterise every picture at its exact size at once (screenshots, tests).
    void set_synchronous(bool on);
    /// A scene was loaded: the last one's pictures go, and the pictures of the scene that follows
    /// it (assets/data/preload.json: the lobby's, while the splash shows) are made ahead.
    void scene_loaded(const World& world, const std::string& name);

    SDL_Renderer* sdl() const { return renderer_; }

private:
    struct SpriteItem;
    struct SpriteView;
    void draw_sprites(World& world);
    /// What the picture of this frame is made of, as one number; 0 when it must be drawn whatever
    /// it holds (the frame-time overlay, a blinking caret, a scene's first frame).
    uint64_t frame_signature(World& world);
    /// Where the camera shows the world in this frame (between its last two steps when only they moved it).
    SpriteView camera_view(World& world);
    /// The enabled sprites of active objects into sprites_, in drawing order, each with the interpolation
    /// of the moving body it rides on.
    void gather_sprites(World& world, const SpriteView& v);
    void draw_sprite(const SpriteItem& item, const SpriteView& v);
    /// Only the part of a huge picture that is on the screen. False when that part cannot be had.
    bool draw_screen_part(const std::string& picture, const Rect& screen, Color color, const SpriteView& v);
    /// A tiled picture over `screen`, tiles `tw` x `th` screen pixels, only the visible ones.
    void draw_tiles(const Picture& pic, Color color, const Rect& screen, float tw, float th, bool fx, bool fy,
                    const SpriteView& v);
    void draw_ui(World& world);
    void draw_image(const Image& image, const UiDrawItem& item);
    void draw_text(World& world, const Text& text, const UiDrawItem& item);
    void draw_stats();
    void fill(const Rect& r, Color c);
    /// A tinted picture's copy (src null: all of it), its solid part unblended when copied 1:1;
    /// `flip` as SDL_RendererFlip. A picture made as tiles is copied tile by tile.
    void copy(const Picture& pic, Color tint, const SDL_Rect* src, const SDL_FRect& dst, int flip = 0);
    void copy_tiles(const Picture& pic, Color tint, const SDL_Rect& src, const SDL_FRect& dst, int flip);
    void placeholder(const Rect& r, Color c);
    /// The clock the picture cache counts ages in: the seconds of the worlds drawn, never going back.
    double picture_clock(const World& world);

    SDL_Renderer* renderer_;
    std::unique_ptr<PictureCache> pictures_;
    std::unique_ptr<TextRenderer> text_;
    FrameStats stats_;
    DrawCounters counters_;
    std::vector<DrawnLabel> labels_drawn_;
    bool probing_ = false;  // a new scene's first look: nothing is copied
    int out_w_ = 0, out_h_ = 0;
    float out_kx_ = 1, out_ky_ = 1;  // output pixels per drawing unit
    bool truncates_ = false;         // SDL's software renderer: cuts places and sizes to whole pixels
    int view_w_ = 0, view_h_ = 0;    // the world's screen, what drawing measures in
    float last_ppu_ = 0;             // screen pixels per world unit in the last frame drawn
    double zoomed_at_ = -1;          // picture_clock_ when the camera's scale last changed
    static constexpr double kZoomSettles = 0.2;
    std::vector<std::pair<std::string, std::vector<PictureRequest>>> preloads_;  // while scene, at 1080 px
    bool preloads_read_ = false;
    std::vector<SpriteItem> sprites_;
    std::vector<UiDrawItem> ui_items_;
    bool gathered_ = false;  // sprites_ and ui_items_ hold this frame's, gathered by frame_signature()
    std::unique_ptr<SpriteView> gathered_view_;
    uint64_t signature_ = 0;
    bool signed_ = false;  // signature_ is the picture on the screen
    uint64_t frames_drawn_ = 0, frames_kept_ = 0;
    double picture_clock_ = 0, world_clock_ = 0;
    // where each sprite hanging from the camera sat relative to it in the last frame, and this one
    std::map<const SpriteRenderer*, Vec3> still_on_camera_, next_still_;
    std::map<std::string, int> copies_on_camera_;  // sprites hanging from the camera, by picture
};

}  // namespace pd::sdl
