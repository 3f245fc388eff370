/*
 * Reads the named links and the two banner sets from a JSON file, keeping entries with a usable
 * web address. Faulty entries are logged and left out, so one mistake does not cost the rest. load
 * always returns a settings object, which is empty if the file cannot be read or parsed; link and
 * banners then answer from it.
 */
#include "platform/LinkSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Outside.h"

namespace pd {
namespace {

std::string string_field(const nlohmann::json& object, const char* key) {
    // A missing field, a wrong type and a parent that is no object all give an empty string, so
    // callers need a single check.
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<Banner> read_banners(const nlohmann::json& banners, const char* set) {
    std::vector<Banner> out;
    const auto it = banners.find(set);
    if (it == banners.end() || !it->is_array()) {
        log::warning(std::string("links: no banner set \"") + set + "\"");
        return out;
    }
    for (const auto& entry : *it) {
        const std::string picture = string_field(entry, "picture");
        const std::string url = string_field(entry, "url");
        if (picture.empty() || !Outside::is_web_address(url)) {
            log::warning(std::string("links: skipped a banner of set \"") + set + "\" without a picture or web address");
            // The other banners of the set are kept. A missing title is no reason to skip; it is
            // stored empty.
            continue;
        }
        out.push_back({picture, url, string_field(entry, "title")});
    }
    return out;
}

}  // namespace

std::string LinkSettings::link(std::string_view name) const {
    // A link that load rejected was never stored, so it reads as empty, just like an unknown name.
    const auto it = links.find(name);
    return it == links.end() ? std::string() : it->second;
}

const std::vector<Banner>& LinkSettings::banners(std::string_view set) const {
    // Any set other than "ko" gets the English banners.
    return set == "ko" ? banners_ko : banners_en;
}

LinkSettings LinkSettings::load(const std::string& path) {
    LinkSettings settings;
    std::ifstream in(path);
    if (!in) {
        log::error("links: cannot read " + path);
        return settings;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::error("links: " + path + " is not a JSON object");
        return settings;
    }

    // contains is asked first because operator[] would add a missing key. The conditional makes a
    // temporary, which the const reference keeps alive.
    const nlohmann::json& links = doc.contains("links") ? doc["links"] : nlohmann::json::object();
    for (const char* name : link_names) {
        std::string url = string_field(links, name);
        if (!Outside::is_web_address(url)) {
            log::warning(std::string("links: no web address for ") + name);
            continue;
        }
        settings.links.emplace(name, std::move(url));
    }

    const nlohmann::json banners = doc.value("banners", nlohmann::json::object());
    settings.banners_ko = read_banners(banners, "ko");
    settings.banners_en = read_banners(banners, "en");
    // The carousel needs at least one banner per set; the other language's banners beat none.
    if (settings.banners_ko.empty()) settings.banners_ko = settings.banners_en;
    // If both sets were empty, both copies change nothing, so testing one of them below is enough.
    if (settings.banners_en.empty()) settings.banners_en = settings.banners_ko;
    if (settings.banners_ko.empty()) log::error("links: no banners at all in " + path);
    return settings;
}

}  // namespace pd
