// The identifiers of the two advert networks, read from the game's data.
#include "ads/AdvertSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

// Loads adverts.json in two conditions and checks both what AdvertSettings::load returns and what
// it logs. The shipped asset must fill the checked fields without a warning or an error, while
// broken files in a temporary folder must still give an object, with the unusable fields left
// empty. The log outlives a single test, so it is emptied before each one.
class AdvertSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pd::log::set_echo(false);
        pd::log::clear();
    }
};

TEST_F(AdvertSettingsTest, ShippedSettingsHoldEveryIdentifier) {
    const AdvertSettings s = AdvertSettings::load(std::string(PAWDASH_ASSETS_DIR) + "/data/adverts.json");
    EXPECT_FALSE(s.app_id.empty());
    EXPECT_FALSE(s.rewarded_video_unit_id.empty());
    // An exact count: adding or removing a device in the shipped adverts.json means changing this
    // number too.
    ASSERT_EQ(s.test_devices.size(), 5u);
    for (const std::string& id : s.test_devices) EXPECT_TRUE(AdvertSettings::is_device_id(id)) << id;
    EXPECT_FALSE(s.game_id.empty());
    EXPECT_EQ(s.placements, std::vector<std::string>{"rewardedVideo"});
    EXPECT_FALSE(pd::log::contains("adverts:", pd::LogLevel::Warning));
    EXPECT_FALSE(pd::log::contains("adverts:", pd::LogLevel::Error));
}

TEST_F(AdvertSettingsTest, BrokenSettingsAreLoggedAndLeftEmpty) {
    const auto dir = std::filesystem::temp_directory_path() / "pawdash_adverts_test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "adverts.json").string();
    {
        // The temporary stream closes when the statement ends, so load finds the whole text.
        // app_id is a number where a string is expected, and of the two devices only the second
        // has 32 hex digits.
        std::ofstream(path)
            << R"({ "rewarded_network": { "app_id": 5, "test_devices": ["abc", "0123456789abcdef0123456789ABCDEF"] } })";
    }
    const AdvertSettings partial = AdvertSettings::load(path);
    EXPECT_TRUE(partial.app_id.empty());
    EXPECT_EQ(partial.test_devices, std::vector<std::string>{"0123456789abcdef0123456789ABCDEF"});
    EXPECT_TRUE(pd::log::contains("adverts: skipped the test device \"abc\"", pd::LogLevel::Warning));

    { std::ofstream(path) << "{ not json"; }
    const AdvertSettings broken = AdvertSettings::load(path);
    EXPECT_TRUE(broken.app_id.empty());
    EXPECT_TRUE(pd::log::contains("adverts: " + path + " is not a JSON object", pd::LogLevel::Error));
    std::filesystem::remove_all(dir);
}

}  // namespace
