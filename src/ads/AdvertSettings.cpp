/*
 * Reads the advert settings from a data file into one value, in a single pass from top to bottom.
 * A file that does not load gives the defaults, and a missing text stays empty with at most a
 * warning, so the caller gets a settings value either way. Device ids pass a format check before
 * they are kept. The numbers for the simulated networks fall back on the defaults already in the
 * struct and are then forced into range.
 */
#include "ads/AdvertSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/DataFile.h"
#include "platform/Log.h"

namespace {

std::string text_field(const pd::DataFile& doc, const std::string& path, const char* what) {
    std::string text = doc.get_string(path, "");
    if (text.empty()) pd::log::warning(std::string("adverts: no ") + what + " in the advert settings");
    return text;
}

/// The texts of a list; entries of another kind are left out.
std::vector<std::string> texts_field(const pd::DataFile& doc, const std::string& path) {
    std::vector<std::string> out;
    // Entries are addressed by a dotted path, so the second text of "a.b" is read from "a.b.1".
    // Order and duplicates are kept, and so are empty texts.
    for (size_t i = 0; i < doc.size(path); ++i) {
        const std::string entry = path + "." + std::to_string(i);
        if (doc.is_string(entry)) out.push_back(doc.get_string(entry, ""));
    }
    return out;
}

}  // namespace

bool AdvertSettings::is_device_id(const std::string& id) {
    if (id.size() != 32) return false;
    // The cast matters: isxdigit is undefined for a negative value, which a plain char may hold
    // for a byte outside ASCII.
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

AdvertSettings AdvertSettings::load(const std::string& path) {
    AdvertSettings settings;
    const pd::DataFile doc = pd::DataFile::load(path, "adverts");
    if (!doc.loaded()) return settings;

    settings.app_id = text_field(doc, "rewarded_network.app_id", "application id");
    settings.rewarded_video_unit_id =
        text_field(doc, "rewarded_network.rewarded_video_unit_id", "rewarded-video unit id");
    // The loop variable is a non-const reference so that a good id can be moved out of the
    // temporary list; a bad one is dropped alone and the rest are still read.
    for (std::string& id : texts_field(doc, "rewarded_network.test_devices")) {
        if (is_device_id(id))
            settings.test_devices.push_back(std::move(id));
        else
            pd::log::warning("adverts: skipped the test device \"" + id + "\", not 32 hexadecimal characters");
    }

    settings.game_id = text_field(doc, "placement_network.game_id", "placement network game id");
    settings.placements = texts_field(doc, "placement_network.placements");
    if (settings.placements.empty()) pd::log::warning("adverts: the placement network has no placements");
    settings.rewarded_name = doc.get_string("rewarded_network.name", "");
    settings.placement_name = doc.get_string("placement_network.name", "");
    // The pairs hold pointers to the two members, so the loop writes into settings itself. Each
    // prefix ends in a dot: "simulated.rewarded." plus "fill_rate" makes the full path.
    for (auto [config, key] : {std::pair{&settings.simulated_rewarded, "simulated.rewarded."},
                               std::pair{&settings.simulated_placement, "simulated.placement."}}) {
        const std::string k = key;
        // chances are kept within 0 and 1, times at least a frame
        config->fill_rate = std::clamp(doc.get_float(k + "fill_rate", config->fill_rate), 0.0f, 1.0f);
        // The current value serves as the fallback, so a missing key changes nothing unless the
        // default is itself out of range. A rate of 1.5 becomes 1, and -0.2 becomes 0.
        config->show_failure_rate =
            std::clamp(doc.get_float(k + "show_failure_rate", config->show_failure_rate), 0.0f, 1.0f);
        // A load may take no time at all, but a video lasts at least 0.1 s: -2 gives 0 here and
        // 0.1 below.
        config->load_seconds = std::max(doc.get_float(k + "load_seconds", config->load_seconds), 0.0f);
        config->video_seconds = std::max(doc.get_float(k + "video_seconds", config->video_seconds), 0.1f);
    }
    return settings;
}
