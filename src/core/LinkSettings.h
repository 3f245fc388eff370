#pragma once
// The studio's web addresses: the six links of the menus and the exit panel's banner sets.
// They are data (assets/data/links.json), so the addresses can change without a new build.
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// One promotional banner of the exit panel.
struct Banner {
    std::string picture;  ///< art path, e.g. "ui/banner_ko_1.svg"
    std::string url;      ///< the page it promotes
    std::string title;    ///< the promoted game's name, in the banner's own language, written over the picture
};

struct LinkSettings {
    /// The link names, as the game's link list spells its values.
    static constexpr const char* link_names[] = {
        "Quillmere_website",  "Quillmere_facebook", "Quillmere_playstore",
        "Quillmere_giveStar", "Quillmere_twitter",  "Privacy",
    };

    std::map<std::string, std::string, std::less<>> links;  ///< link name -> web address
    std::vector<Banner> banners_ko;                         ///< shown when the language is Korean
    std::vector<Banner> banners_en;                         ///< shown for every other language

    /// The address of a link, or an empty text for a name the data lacks.
    std::string link(std::string_view name) const;
    /// The banner set "ko" or "en" (any other name gives "en").
    const std::vector<Banner>& banners(std::string_view set) const;

    /// Reads the file; what is missing or malformed is logged and left empty, except that an
    /// empty banner set borrows the other set.
    static LinkSettings load(const std::string& path);
};
