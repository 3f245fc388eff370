// The settings' About page as a player meets it: the name, the version and the build's notices in a
// list that scrolls; escape leads back to the settings, then out of them.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/Headless.h"
#include "platform/Assets.h"
#include "scenes/BuildInfo.h"

namespace {

using headless::TempDir;
using nlohmann::json;

// The trailing slash lets a child's name be appended directly: kPage + "Title" is the full path of
// the page's title.
const char* kPage = "Canvas_common/Settings/About/Body/";

// One parsed dump-ui file. It owns its json, so a pointer from at() is good only while this Dump
// lives and ui is unchanged.
struct Dump {
    json ui;
    /// The text of the object at exactly this path, or nullptr when it is not shown.
    const json* at(const std::string& path) const {
        for (const json& e : ui)
            if (e["path"] == path) return &e;
        return nullptr;
    }
    std::string text(const std::string& path) const {
        const json* e = at(path);
        // A missing object gives a marker text instead of a null dereference, so a comparison
        // fails with a readable message.
        return e ? (*e)["text"].get<std::string>() : "<not shown>";
    }
    /// The notice lines in view, top to bottom.
    std::vector<std::string> lines() const {
        std::vector<std::pair<double, std::string>> rows;
        const std::string prefix = std::string(kPage) + "Notices/Content/Line";
        // rfind with position 0 can match only at the start of the path, so this is a prefix test
        // that takes every numbered Line object.
        for (const json& e : ui)
            if (e["path"].get<std::string>().rfind(prefix, 0) == 0)
                rows.emplace_back(e["y"].get<double>(), e["text"].get<std::string>());
        // Pairs compare by y first, so the order on screen decides, not the order in the dump; the
        // text matters only for equal y.
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> out;
        for (auto& r : rows) out.push_back(r.second);
        return out;
    }
};

// slurp gives an empty string for a file that was never written; json::parse then throws and the
// test fails here.
Dump dump(const TempDir& dir, const std::string& name) { return {json::parse(headless::slurp(dir.path / name))["ui"]}; }

// Blank lines are kept, so an index into the result is a line's zero-based place in the file,
// which find_run relies on.
std::vector<std::string> notice_lines() {
    std::vector<std::string> out;
    std::istringstream in(headless::slurp(pd::notices_file()));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

/// Where `shown` sits in the notices as a run of consecutive lines, or -1.
long find_run(const std::vector<std::string>& all, const std::vector<std::string>& shown) {
    // An empty run would match at 0 and pass for a list standing at its top.
    if (shown.empty()) return -1;
    // Adding on the left avoids an unsigned subtraction that would wrap when more lines are shown
    // than exist: with 5 shown and 3 in all, 0 + 5 <= 3 is false and the result is -1.
    for (size_t i = 0; i + shown.size() <= all.size(); ++i)
        if (std::equal(shown.begin(), shown.end(), all.begin() + static_cast<long>(i))) return static_cast<long>(i);
    return -1;
}

/// Past the splash, the settings from the top bar, their About page; then `rest`, each "at N ..." line
/// with @ standing for the test's folder.
std::string about_script(const TempDir& dir, const std::vector<std::string>& rest) {
    // These steps end at frame 110, so the lines in rest start later, once the page has been
    // tapped open.
    std::string s = "at 5 touch 10 10\nat 100 tap TopBar/Bar/Settings\nat 110 tap Canvas_common/Settings/Body/About\n";
    for (std::string line : rest) {
        // Only the first @ of a line is replaced, which is enough for one file a line: "dump-ui
        // @open.json" gets the folder and a slash before open.json.
        if (const size_t at = line.find('@'); at != std::string::npos) line.replace(at, 1, dir.path.string() + "/");
        s += line + "\n";
    }
    return s;
}

TEST(AboutJourney, ShowsNameVersionAndTheBuildsNoticesThatScrollAndEscapeLeadsBackToTheSettings) {
    TempDir dir;
    const std::string script =
        about_script(dir, {"at 120 dump-ui @open.json", "at 130 drag 640 560 640 260 20",
                           "at 200 dump-ui @scrolled.json", "at 210 key escape", "at 215 dump-ui @back.json",
                           "at 220 key escape", "at 225 dump-ui @closed.json", "at 230 quit"});
    headless::run(dir, "about", "--size 1280x720 --language English", script);

    const std::vector<std::string> notices = notice_lines();
    // An unreadable notices file yields no lines and stops the test here, before the comparisons
    // that depend on it.
    ASSERT_GT(notices.size(), 100u) << pd::notices_file();
    const Dump open = dump(dir, "open.json");
    EXPECT_EQ(open.text(std::string(kPage) + "Title"), "About");
    EXPECT_EQ(open.text(std::string(kPage) + "Name"), "pawdash");
    EXPECT_EQ(open.text(std::string(kPage) + "Version"), std::string("Version ") + pawdash_version_text());
    EXPECT_EQ(open.text(std::string(kPage) + "NoticesTitle"), "Third-party notices");
    const std::vector<std::string> first = open.lines();
    // Also guards first[0] below.
    ASSERT_GE(first.size(), 8u);
    EXPECT_EQ(find_run(notices, first), 0) << "the list opens at the top of the notices";
    EXPECT_NE(first[0].find("pawdash " + std::string(pawdash_version())), std::string::npos) << first[0];

    const std::vector<std::string> later = dump(dir, "scrolled.json").lines();
    const long moved = find_run(notices, later);
    // The list opened at 0, so the index is the number of lines scrolled past; a run not found,
    // -1, fails here too.
    EXPECT_GT(moved, 5) << "a drag scrolls the list further down the notices";
    EXPECT_EQ(later.size(), first.size()) << "as many rows as fit, wherever the list is";

    const Dump back = dump(dir, "back.json");
    EXPECT_EQ(back.at(std::string(kPage) + "Name"), nullptr) << "escape closes the About page";
    EXPECT_NE(back.at("Canvas_common/Settings/Body/About"), nullptr) << "and the settings stay open";
    EXPECT_EQ(dump(dir, "closed.json").at("Canvas_common/Settings/Body/About"), nullptr);
}

TEST(AboutJourney, TitlesAreInKoreanAndThePagesCloseButtonLeadsBackToTheSettings) {
    TempDir dir;
    const std::string script =
        about_script(dir, {"at 120 dump-ui @open.json", "at 130 tap Canvas_common/Settings/About/Body/Close",
                           "at 150 dump-ui @again.json", "at 160 quit"});
    headless::run(dir, "ko", "--size 1024x768 --language Korean", script);
    const Dump open = dump(dir, "open.json");
    EXPECT_EQ(open.text(std::string(kPage) + "Title"), "정보");
    EXPECT_EQ(open.text(std::string(kPage) + "Version"), std::string("버전 ") + pawdash_version_text());
    EXPECT_EQ(open.text(std::string(kPage) + "NoticesTitle"), "오픈 소스 라이선스");
    // The settings' own button is in the dump while the page is open, so the settings stay shown
    // beneath it.
    EXPECT_EQ(open.text("Canvas_common/Settings/Body/About/Text"), "정보");
    const Dump again = dump(dir, "again.json");
    EXPECT_NE(again.at("Canvas_common/Settings/Body/About"), nullptr);
    EXPECT_EQ(again.at(std::string(kPage) + "Name"), nullptr);
}

}  // namespace
