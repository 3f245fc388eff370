/*
 * Turns the links data file into a table of web addresses and two banner lists, checking entries
 * as they are read. A bad entry is logged and left out, so one mistake does not cost the rest.
 * Lookups afterwards read only memory, and a missing link shows as an empty text.
 */
#include "core/LinkSettings.h"

#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Outside.h"

namespace {

std::vector<Banner> read_banners(const pd::DataFile& doc, const char* set) {
    std::vector<Banner> out;
    const std::string list = std::string("banners.") + set;
    if (!doc.is_list(list)) {
        pd::log::warning(std::string("links: no banner set \"") + set + "\"");
        return out;
    }
    for (size_t i = 0; i < doc.size(list); ++i) {
        const std::string entry = list + "." + std::to_string(i);
        std::string picture = doc.get_string(entry + ".picture", "");
        std::string url = doc.get_string(entry + ".url", "");
        // A banner needs both a picture and a web address, while a missing title is accepted as
        // empty. Skipped entries leave no gap, so later banners move up.
        if (picture.empty() || !pd::Outside::is_web_address(url)) {
            pd::log::warning(std::string("links: skipped a banner of set \"") + set +
                             "\" without a picture or web address");
            continue;
        }
        out.push_back({std::move(picture), std::move(url), doc.get_string(entry + ".title", "")});
    }
    return out;
}

}  // namespace

std::string LinkSettings::link(std::string_view name) const {
    // The map's std::less<> lets it search by string_view without building a string.
    const auto it = links.find(name);
    return it == links.end() ? std::string() : it->second;
}

const std::vector<Banner>& LinkSettings::banners(std::string_view set) const {
    return set == "ko" ? banners_ko : banners_en;
}

LinkSettings LinkSettings::load(const std::string& path) {
    LinkSettings settings;
    const pd::DataFile doc = pd::DataFile::load(path, "links");
    if (!doc.loaded()) return settings;

    for (const char* name : link_names) {
        std::string url = doc.get_string(std::string("links.") + name, "");
        if (!pd::Outside::is_web_address(url)) {
            pd::log::warning(std::string("links: no web address for ") + name);
            continue;
        }
        settings.links.emplace(name, std::move(url));
    }

    settings.banners_ko = read_banners(doc, "ko");
    settings.banners_en = read_banners(doc, "en");
    // The carousel needs at least one banner per set; the other language's banners beat none.
    if (settings.banners_ko.empty()) settings.banners_ko = settings.banners_en;
    if (settings.banners_en.empty()) settings.banners_en = settings.banners_ko;
    // After the borrowing above, one empty set means that both are empty, so testing one is
    // enough.
    if (settings.banners_ko.empty()) pd::log::error("links: no banners at all in " + path);
    return settings;
}
