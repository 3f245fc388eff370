/*
 * Reads the settings of two advert networks from one JSON file. A file that cannot be opened or
 * parsed is logged and gives default settings, while a missing text id is logged and left empty so
 * that the others are still read. The caller therefore has to expect empty fields.
 */
#include "platform/AdvertSettings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace pd {
namespace {

const nlohmann::json& section(const nlohmann::json& doc, const char* name) {
    // Static because a reference to it is returned: a missing section then acts as an object
    // without fields, and load needs no test for it.
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = doc.find(name);
    return it != doc.end() && it->is_object() ? *it : empty;
}

std::string text_field(const nlohmann::json& object, const char* key, const char* what) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
        log::warning(std::string("adverts: no ") + what + " in the advert settings");
        return {};
    }
    return it->get<std::string>();
}

std::vector<std::string> texts_field(const nlohmann::json& object, const char* key) {
    std::vector<std::string> out;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    // Entries that are not strings are dropped without a warning, and the rest keep their order.
    for (const auto& entry : *it)
        if (entry.is_string()) out.push_back(entry.get<std::string>());
    return out;
}

}  // namespace

bool AdvertSettings::is_device_id(const std::string& id) {
    if (id.size() != 32) return false;
    // The cast matters for bytes above 127: a signed char would reach isxdigit as a negative
    // number, for which its behaviour is undefined.
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

AdvertSettings AdvertSettings::load(const std::string& path) {
    AdvertSettings settings;
    std::ifstream in(path);
    if (!in) {
        log::error("adverts: cannot read " + path);
        return settings;
    }
    // With exceptions off, a syntax error gives a discarded value. The next test catches that, and
    // also valid JSON of another kind, such as a list.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::error("adverts: " + path + " is not a JSON object");
        return settings;
    }

    const nlohmann::json& rewarded = section(doc, "rewarded_network");
    settings.app_id = text_field(rewarded, "app_id", "application id");
    settings.rewarded_video_unit_id = text_field(rewarded, "rewarded_video_unit_id", "rewarded-video unit id");
    for (std::string& id : texts_field(rewarded, "test_devices")) {
        if (is_device_id(id))
            settings.test_devices.push_back(std::move(id));
        else
            log::warning("adverts: skipped the test device \"" + id + "\", not 32 hexadecimal characters");
    }

    const nlohmann::json& placement = section(doc, "placement_network");
    settings.game_id = text_field(placement, "game_id", "placement network game id");
    settings.placements = texts_field(placement, "placements");
    if (settings.placements.empty()) log::warning("adverts: the placement network has no placements");
    return settings;
}

}  // namespace pd
