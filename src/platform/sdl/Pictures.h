#pragma once
// Pictures from assets/art as textures, rasterised at the pixel size they are drawn at.
//
// SVG pictures are rasterised at the drawn size rounded up to a step (8 px for small pictures,
// about an eighth of the size for large ones), so a zooming camera or a resized window causes a
// handful of re-rasterisations, not one per frame. The first time a picture shows it is rasterised
// at once; a later change of size keeps drawing the nearest texture already made while the new one
// is rasterised on a worker thread, so a zoom never stalls a frame. PNG pictures load once.
//
// How long a texture is kept is counted in seconds of the game's clock, which the renderer hands
// over each frame (the world's real seconds, a stalled frame counted as the world counts it): what
// is held after a given run of frames is the same however fast the machine drew them.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace pd::sdl {

/// Where a picture shows, in bands of rows: each band a row of spans of columns that are solid in
/// every row of the band, see-through somewhere, or empty in all (texture pixels).
struct PixelSpan {
    enum Kind : uint8_t { Empty, Mixed, Solid };
    int x0 = 0, x1 = 0;
    Kind kind = Mixed;
};
struct PixelBand {
    int y = 0, h = 0;
    size_t first = 0, count = 0;  ///< its spans, left to right
};
struct PixelMap {
    std::vector<PixelBand> bands;
    std::vector<PixelSpan> spans;
};
using PixelBands = std::shared_ptr<const PixelMap>;

/// One texture of a picture larger than the renderer's texture limit, which is made as a grid of
/// them. Each holds its part of the picture and a pixel of each neighbour around it, so a copy
/// scaled with linear filtering reads across a join what the whole picture would hold there.
struct PictureTile {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  ///< the part of the picture it shows, in picture pixels
    int in_x = 0, in_y = 0;          ///< where that part starts in the texture
    int tex_w = 0, tex_h = 0;
    PixelBands bands;  ///< in texture pixels
};
using PictureTiles = std::shared_ptr<const std::vector<PictureTile>>;

/// A texture to draw and its pixel size.
struct Picture {
    /// The texture, or the first tile's when the picture is made as tiles.
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    /// The picture's own size (SVG width/height, PNG pixels).
    int native_w = 0, native_h = 0;
    /// Where the picture shows and where it is solid, band by band (null: not known). Copied 1:1
    /// and untinted, the solid parts need no blending (a plain copy, several times cheaper for the
    /// software renderer) and the empty parts no copy at all: the sky is solid, the hills of a far
    /// layer solid below their tops and empty above.
    PixelBands bands;
    /// A part of the picture (full_w 0: all of it): the texture holds the part at (crop_x, crop_y)
    /// of the picture rasterised at full_w x full_h.
    int crop_x = 0, crop_y = 0, full_w = 0, full_h = 0;
    /// Not null: the picture is a grid of these textures (wider or taller than the texture
    /// limit), and is drawn through them, never through `texture` alone.
    PictureTiles tiles;
};

/// The bands of rows of a 32-bit surface with alpha (null for any other).
PixelBands pixel_bands(SDL_Surface* s);
/// The bands of the part of a picture at (x, y), w x h, in that part's pixels.
PixelBands slice_bands(const PixelMap& map, int x, int y, int w, int h);
/// Where the grid of tiles of a picture of `w` x `h` pixels falls with textures at most `limit`
/// on a side: the parts of the picture (x, y, w, h) row by row, left to right, each with room in
/// its texture for a pixel of every neighbour. One part, all of it, when it fits.
std::vector<std::array<int, 4>> tile_grid(int w, int h, int limit);

/// A picture asked for at a size (drawn-size pixels, before the steps).
struct PictureRequest {
    std::string path;
    float w = 0, h = 0;
    bool tiled = false;
    /// Only the part on the screen shows: the picture's top left from the screen's centre, in pixels.
    bool part = false;
    float left = 0, top = 0;
};

class PictureCache final {
public:
    /// `art_dir` is the folder picture paths are relative to (assets/art).
    PictureCache(SDL_Renderer* renderer, std::string art_dir);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// The picture for drawing at about `w` x `h` pixels; texture is null when it cannot be loaded
    /// (a warning is logged once per path). Call once per draw; cheap when cached.
    /// `tiled` pictures lie edge to edge: their border pixels are made as solid as the ones inside,
    /// so no seam shows between neighbours.
    Picture get(const std::string& path, float w, float h, bool tiled = false);
    /// The part on a screen of `screen_w` x `screen_h` of a picture drawn at `at` (screen pixels),
    /// for a picture much larger than the screen that stays put on it (the sky): only what shows is
    /// rasterised and kept. All of it where a part cannot be cut (a PNG, a picture drawn out of its
    /// proportions); empty when none of it shows.
    Picture get_part(const std::string& path, float x, float y, float w, float h, float screen_w, float screen_h);
    /// Starts rasterising a picture about to come into view on the worker, so it does not cost
    /// the frame in which it first shows.
    void prefetch(const std::string& path, float w, float h);
    /// The picture's own size, or {0, 0} when it cannot be loaded.
    std::pair<int, int> native_size(const std::string& path);

    /// Rasterise at the exact pixel size, no steps (the software renderer copies a texture of the
    /// drawn size many times faster than a scaled one).
    void set_exact_sizes(bool on) { exact_ = on; }
    /// While the camera zooms: sizes in steps even with exact sizes, and no new part of a picture.
    void set_in_motion(bool on) { in_motion_ = on; }
    /// Rasterise every size change at once instead of on the worker (screenshots, tests).
    void set_synchronous(bool on) { synchronous_ = on; }
    /// Takes the pictures the worker finished and drops textures unused for a while. Once per frame,
    /// `now` the game's clock in seconds as the frame ends (never going back).
    void end_frame(double now);
    /// Takes the pictures the worker finished (and makes a few preloads on the main thread), and
    /// drops nothing: for a frame that draws nothing, whose pictures are as much in use as before.
    /// A new size of a picture held at another size waits for make_new_sizes().
    void take_finished(double now);
    /// Makes the textures of the new sizes taken, each once the sizes it leaves behind are gone
    /// and the driver has let go of them. Before a frame is drawn, after the last one was shown:
    /// the last frame drew the old size in the new one's place, and a GL driver frees a texture
    /// only once the frames that drew it are done (so the old size, the new one and its pixels
    /// are never held at once: on stage 3 that was 36 MB).
    void make_new_sizes();
    /// A new scene began: what it does not draw within a second goes. The last scene's pictures
    /// stay until release_old_scene(), for the new scene's first look to claim what it draws too.
    void scene_changed();
    /// The last scene's pictures (those made before scene_changed()) that nothing asked for since go.
    void release_old_scene();
    /// The last scene's pictures wait for the new scene's first look.
    bool old_scene_waiting() const { return old_scene_; }
    /// While probing, get() and get_part() answer only with what is made already (claiming it for
    /// the scene) and make nothing: the renderer's first look at a new scene.
    void set_probing(bool on) { probing_ = on; }
    /// Rasterises these pictures ahead of the scene that draws them (worker threads rasterise, the
    /// main thread uploads at the end of each frame; without threads, a few milliseconds of them
    /// each frame). Kept until that scene has had its second to draw them.
    void preload(const std::vector<PictureRequest>& pictures, float screen_w, float screen_h);
    /// The most pixels the worker threads may hold rasterised and not yet uploaded at once while
    /// pictures are made ahead of a scene, half of it otherwise (a picture larger than that is
    /// made alone). About two screens: the renderer sets it.
    void set_in_flight_budget(size_t pixels);
    /// The most pixels the workers held at once, rasterising or waiting for the upload.
    size_t most_in_flight();
    /// Pictures still waiting to be made ahead of their scene.
    size_t preloads_left();
    /// Keeps every request from now on (each picture and size once), for the preload lists.
    void set_recording(bool on) { recording_ = on; }
    const std::vector<PictureRequest>& recorded() const { return recorded_; }
    /// Forgets every texture (the renderer lost them, or the art changed).
    void clear();

    /// Textures made since the cache was created (rasterisations and loads).
    uint64_t textures_created() const { return created_; }
    size_t size() const { return entries_.size(); }
    /// What is held, one line a texture ("path WxH", negative width: tiled), for a test's message.
    std::string held() const;
    /// The most textures held at once since reset_most_held().
    size_t most_held() const { return most_held_; }
    void reset_most_held() { most_held_ = entries_.size(); }

    /// The size an SVG declares in plain pixels on its root tag, as the rasteriser takes it; {0, 0}
    /// when it declares none that way (then only rasterising it tells).
    static std::pair<int, int> declared_svg_size(const std::string& svg);
    /// The pixel size a picture drawn at `n` pixels is rasterised at.
    static int quantise(float n, bool exact = false);
    /// The largest side of one texture: the renderer's limit (16384 at most, the largest side a
    /// picture is made at). A picture larger than it is made as a grid of textures within it.
    static void set_max_side(int pixels);
    static int max_side();
    /// Keeps the largest side of a texture within `pixels` from now on, whatever renderer sets
    /// it (0: no cap): to draw as a device with a lower limit would.
    static void cap_max_side(int pixels);
    /// The bytes the textures held take (every tile of a picture made as tiles, PNGs included).
    size_t texture_bytes() const;

private:
    struct Source {
        bool loaded = false;
        bool ok = false;
        bool svg = false;
        std::shared_ptr<const std::string> bytes;
        int native_w = 0, native_h = 0;
        SDL_Texture* png = nullptr;  // PNGs have one texture at their own size
        PictureTiles png_tiles;
        PixelBands png_bands;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        PictureTiles tiles;  // a picture larger than the texture limit: `texture` is the first
        int w = 0, h = 0;
        double last_used = 0;   // seconds on the cache's clock
        double last_asked = 0;  // when a draw last asked for exactly this size (not as a stand-in)
        PixelBands bands;
        bool preloaded = false;                              // made ahead of its scene, not drawn yet
        bool old_scene = false;                              // the last scene's, not asked for by the new one yet
        int crop_x = 0, crop_y = 0, full_w = 0, full_h = 0;  // a part of the picture
    };
    struct Job {
        std::string path;
        int w, h;
        int native_w, native_h;
        bool tiled;
        std::shared_ptr<const std::string> bytes;
        bool preload = false;
    };
    struct Done {
        std::string path;
        int w, h;  // as in the key (negative w: tiled)
        SDL_Surface* surface;
        PixelBands bands;
        bool preload = false;
        size_t pixels = 0;  // counted in the workers' budget until uploaded
    };
    using Key = std::tuple<std::string, int, int>;

    Source& source(const std::string& path);
    /// Where a part's texture is kept and what it is made from: false when no part can be cut.
    struct Part {
        Key key;
        int x = 0, y = 0, full_w = 0, full_h = 0;
    };
    bool part_of(const std::string& path, const Source& src, float w, float h, float vx, float vy, float vw, float vh,
                 Part& out) const;
    /// True when the picture is made already; the last scene's is kept for the one it is preloaded for.
    bool claim(const Key& key);
    Entry make_entry(SDL_Surface* s, const Key& key, PixelBands bands = nullptr);
    /// The surface as a texture, or as a grid of them (`tiles`) when larger than the texture limit;
    /// null when none could be made (logged). `bands` are the whole surface's.
    SDL_Texture* upload(SDL_Surface* s, const PixelBands& bands, PictureTiles& tiles);
    static void destroy(SDL_Texture* texture, const PictureTiles& tiles);
    /// A large surface as a texture, its memory let go band by band as it is copied (the surface
    /// must be freed unread afterwards); null where that cannot be done. `spent`: some of the
    /// surface was let go before it failed, so it cannot be copied again.
    SDL_Texture* large_texture(SDL_Surface* s, bool& spent);
    static Picture picture(const Entry& e, const Source& src);
    /// The picture at exactly w x h pixels (stretched when the proportions differ).
    static SDL_Surface* rasterise(const std::string& bytes, int w, int h, int native_w, int native_h, bool tiled);
    static SDL_Surface* rasterise_exact(const std::string& bytes, int w, int h, int native_w, int native_h);
    void worker_loop();
    /// Drops the textures nothing drew for a while.
    void sweep();
    /// A new size of a picture was made: its other sizes that no draw asked for in the last two
    /// drawn frames go (`recent`: in the last one). True when any went.
    bool drop_left_behind(const Key& made, bool recent = false);
    /// Another size of the same picture is held.
    bool has_other_size(const Key& key) const;
    /// Makes the texture of what a worker finished and keeps it.
    void keep_finished(Done& d);
    static size_t job_pixels(const Job& j);
    /// Forgets the sizes of a picture still waiting for the worker. Under the lock.
    void drop_queued_sizes(const std::string& path, bool tiled);
    void start_worker(size_t count = 1);

    SDL_Renderer* renderer_;
    std::string dir_;
    std::map<std::string, Source> sources_;
    std::map<Key, Entry> entries_;
    bool synchronous_ = false;
    bool exact_ = false;
    bool probing_ = false;
    bool old_scene_ = false;
    // ages are in seconds of the game's clock, so what is kept depends neither on the frame rate
    // nor on how long the machine took over the frames
    bool in_motion_ = false;
    double now_ = 0;
    double frame_clock_[2] = {0, 0};  // now_ as the last two drawn frames began
    double next_sweep_ = 0;
    double scene_changed_at_ = -1;
    uint64_t created_ = 0;
    size_t most_held_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    std::vector<Done> new_sizes_;  // taken, waiting for make_new_sizes() (main thread)
    std::set<Key> pending_;
    bool stop_ = false;
    std::vector<std::thread> workers_;
    size_t preloads_queued_ = 0;                 // preload jobs not yet finished (under the lock)
    size_t in_flight_ = 0, most_in_flight_ = 0;  // pixels rasterised by workers, not yet uploaded
    size_t in_flight_budget_ = 2 * 1920 * 1080;
    std::deque<Job> main_thread_jobs_;  // preloads where there are no threads
    bool recording_ = false;
    std::vector<PictureRequest> recorded_;
    std::set<Key> recorded_keys_;
};

}  // namespace pd::sdl
