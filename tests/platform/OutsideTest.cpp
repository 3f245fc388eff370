#include "platform/Outside.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/LinkSettings.h"
#include "platform/Log.h"

namespace pd {
namespace {

class OutsideTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::set_echo(false);
        log::clear();
    }
};

TEST_F(OutsideTest, OnlyWebAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://quillmere.example/", true},
        {"http://quillmere.example", true},
        {"HTTPS://quillmere.example/privacy?x=1", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"quillmere.example", false},
        {"https://quillmere.example/a b", false},
        {"", false},
    };
    for (const auto& [url, opens] : cases) {
        RecordingOutside outside;
        outside.open_url(url);
        EXPECT_EQ(outside.opened().size(), opens ? 1u : 0u) << url;
        if (!opens) {
            EXPECT_TRUE(log::contains("outside: refused to open", LogLevel::Warning)) << url;
        }
        log::clear();
    }
}

TEST_F(OutsideTest, RecordingBackendRemembersLinksAndQuit) {
    RecordingOutside outside;
    EXPECT_FALSE(outside.quit_requested());
    outside.open_url("https://quillmere.example/");
    outside.open_url("https://quillmere.example/privacy");
    outside.quit();
    EXPECT_EQ(outside.opened(),
              (std::vector<std::string>{"https://quillmere.example/", "https://quillmere.example/privacy"}));
    EXPECT_TRUE(outside.quit_requested());
}

TEST_F(OutsideTest, ShippedLinksHaveEveryLinkAndBothBannerSets) {
    const LinkSettings links = LinkSettings::load(std::string(PAWDASH_ASSETS_DIR) + "/data/links.json");
    for (const char* name : LinkSettings::link_names)
        EXPECT_TRUE(Outside::is_web_address(links.link(name))) << name;
    for (const char* set : {"ko", "en"}) {
        ASSERT_FALSE(links.banners(set).empty()) << set;
        for (const Banner& banner : links.banners(set)) {
            EXPECT_FALSE(banner.picture.empty()) << set;
            EXPECT_TRUE(Outside::is_web_address(banner.url)) << set << " " << banner.url;
        }
    }
    EXPECT_NE(links.banners("ko")[0].url, links.banners("en")[0].url);
    EXPECT_FALSE(log::contains("links:", LogLevel::Warning));
    EXPECT_FALSE(log::contains("links:", LogLevel::Error));
}

TEST_F(OutsideTest, BrokenLinkDataIsSkippedAndAnEmptyBannerSetBorrowsTheOther) {
    const auto dir = std::filesystem::temp_directory_path() / "pawdash_links_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "links.json").string();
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
    EXPECT_TRUE(log::contains("links: no web address for Privacy", LogLevel::Warning));
    ASSERT_EQ(links.banners("ko").size(), 1u);
    EXPECT_EQ(links.banners("ko")[0].url, "https://quillmere.example/en");

    std::ofstream(path) << "[1, 2";
    const LinkSettings broken = LinkSettings::load(path);
    EXPECT_TRUE(broken.links.empty());
    EXPECT_TRUE(broken.banners("en").empty());
    EXPECT_TRUE(log::contains("links: " + path + " is not a JSON object", LogLevel::Error));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pd
