#pragma once
// Command-line options of the pawdash binary (documented in docs/automation.md).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Options {
    bool headless = false;
    int frames = -1;  ///< stop after this many frames (-1: run until quit / the autopilot's run ends)
    uint64_t seed = 1;
    std::string save_dir;   ///< empty: the per-user data folder
    int save_wait_ms = 50;  ///< ms: how long the save's writer lets changes gather before it commits them
    std::string script;
    std::string report;
    bool uncapped = false;
    int frame_rate = 60;      ///< headless: frames of 1/frame_rate s
    int frame_jitter_ms = 0;  ///< headless: frames uneven by up to this, with a long one now and then
    int stage = 0;            ///< a stage of the stage table: go straight into a run of it
    bool autopilot = false;
    int level = -1;                                        ///< set the user level in the save before the game starts
    std::string language;                                  ///< override the device's language ("Korean")
    std::vector<std::pair<int, std::string>> screenshots;  ///< frame, PNG file
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string renderer = "auto";  ///< "auto", "gl" or "software" (the window's renderer)
    int texture_limit = 0;          ///< textures at most this many pixels a side (0: the renderer's limit)
    bool show_help = false;
    bool show_version = false;
    std::string error;  ///< set when the command line could not be read
};

Options parse_options(int argc, char** argv);
const char* usage_text();
