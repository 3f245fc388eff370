/*
 * Feeds addresses to open_url and reads the outcome back from RecordingOutside's list and from the
 * log, where a refusal must leave a warning.
 */
#include "platform/Outside.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/headless/RecordingOutside.h"

namespace pd {
namespace {

class OutsideTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::set_echo(false);
        // The log is shared between tests, so an old warning could pass for a new refusal.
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
        // A new recorder for each row keeps the expected count at 0 or 1; a shared one would hold
        // 2 after the second row.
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
    // Comparing whole lists also checks the order, and that quit adds no entry.
    EXPECT_EQ(outside.opened(),
              (std::vector<std::string>{"https://quillmere.example/", "https://quillmere.example/privacy"}));
    EXPECT_TRUE(outside.quit_requested());
}

}  // namespace
}  // namespace pd
