// The studio's links and the exit panel's banners, read from the game's data.
#include "core/LinkSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/Outside.h"

namespace {

// Loads link data from JSON and checks what survives: first the shipped file, which must be
// complete and load without warnings, then a temporary file with deliberate faults. Bad entries
// are dropped one by one, while a file that does not parse gives empty links and banners. The log
// is part of the result, so it is cleared before each test.
class LinkSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pd::log::set_echo(false);
        pd::log::clear();
    }
};

TEST_F(LinkSettingsTest, ShippedLinksHaveEveryLinkAndBothBannerSets) {
    const LinkSettings links = LinkSettings::load(std::string(PAWDASH_ASSETS_DIR) + "/data/links.json");
    for (const char* name : LinkSettings::link_names)
        EXPECT_TRUE(pd::Outside::is_web_address(links.link(name))) << name;
    for (const char* set : {"ko", "en"}) {
        // This has to stop the test on an empty set, since the first banner of each is read after
        // the loop.
        ASSERT_FALSE(links.banners(set).empty()) << set;
        for (const Banner& banner : links.banners(set)) {
            EXPECT_FALSE(banner.picture.empty()) << set;
            EXPECT_TRUE(pd::Outside::is_web_address(banner.url)) << set << " " << banner.url;
        }
    }
    // An empty set borrows the other one's banners, so differing addresses also show that neither
    // shipped set is borrowed.
    EXPECT_NE(links.banners("ko")[0].url, links.banners("en")[0].url);
    EXPECT_FALSE(pd::log::contains("links:", pd::LogLevel::Warning));
    EXPECT_FALSE(pd::log::contains("links:", pd::LogLevel::Error));
}

TEST_F(LinkSettingsTest, BrokenLinkDataIsSkippedAndAnEmptyBannerSetBorrowsTheOther) {
    const auto dir = std::filesystem::temp_directory_path() / "pawdash_links_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "links.json").string();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the load.
    std::ofstream(path) << R"({
      "links": { "Quillmere_website": "https://quillmere.example/", "Privacy": "ftp://quillmere.example/",
                 "Quillmere_twitter": 7 },
      "banners": { "ko": [ { "picture": "ui/banner_ko_1.svg" }, { "picture": 3, "url": "https://x.example/" } ],
                   "en": [ { "picture": "ui/banner_en_1.svg", "url": "https://quillmere.example/en" } ] }
    })";
    const LinkSettings links = LinkSettings::load(path);
    EXPECT_EQ(links.link("Quillmere_website"), "https://quillmere.example/");
    EXPECT_EQ(links.link("Privacy"), "");
    EXPECT_EQ(links.link("Quillmere_twitter"), "");
    EXPECT_TRUE(pd::log::contains("links: no web address for Privacy", pd::LogLevel::Warning));
    // Neither Korean entry is usable: the first has no url and the second has a number for its
    // picture. The set ends up empty and takes over the single English banner.
    ASSERT_EQ(links.banners("ko").size(), 1u);
    EXPECT_EQ(links.banners("ko")[0].url, "https://quillmere.example/en");

    std::ofstream(path) << "[1, 2";
    const LinkSettings broken = LinkSettings::load(path);
    EXPECT_TRUE(broken.links.empty());
    EXPECT_TRUE(broken.banners("en").empty());
    EXPECT_TRUE(pd::log::contains("links: " + path + " is not a JSON object", pd::LogLevel::Error));
    std::filesystem::remove_all(dir);
}

}  // namespace
