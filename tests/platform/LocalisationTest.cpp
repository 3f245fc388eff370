/*
 * Checks the language files shipped with the game and the way Localisation loads them, falls back
 * and picks a language. The tests on shipped files read the real lang folder, so they guard the
 * texts themselves; the tests on broken or incomplete files write small ones into a temporary
 * folder. Many results are read from the process-wide log, which the fixture empties before each
 * test so that counts and absences refer to that test alone.
 */
#include "platform/Localisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/TermKeys.h"
#include "lobby/Achievement.h"
#include "platform/Log.h"

namespace pd {
namespace {

namespace fs = std::filesystem;

const std::string kLangDir = std::string(PAWDASH_ASSETS_DIR) + "/lang";

// Gathers the keys from the message terms, the labels and the name of each achievement, so a term
// added to one of these is demanded of every language file without touching the tests.
std::vector<const char*> all_keys() {
    std::vector<const char*> keys(std::begin(terms::message_terms), std::end(terms::message_terms));
    keys.insert(keys.end(), std::begin(terms::labels), std::end(terms::labels));
    for (int i = 0; i < enum_count<Achievement_ID>(); ++i) keys.push_back(Achievement::name_term(Achievement_ID(i)));
    return keys;
}

/// A throw-away language folder.
class LangFolder {
public:
    // The folder is named after the running test, so this must be constructed inside a test body,
    // and one test can hold only one: a second would wipe the first. The same name returns in a
    // later run, hence the removal of leftovers before the folder is made.
    LangFolder() {
        dir_ = fs::temp_directory_path() /
               ("pawdash_lang_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~LangFolder() { fs::remove_all(dir_); }
    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // before the test calls load.
    void write(const std::string& file, const std::string& content) const { std::ofstream(dir_ / file) << content; }
    std::string path() const { return dir_.string(); }

private:
    fs::path dir_;
};

class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::set_echo(false);
        log::clear();
    }
};

// Every language file of the game (a third one too, when it comes) holds every key, none empty.
TEST_F(LocalisationTest, EveryLanguageFileHoldsEveryTermAndLabel) {
    Localisation loc;
    ASSERT_TRUE(loc.load(kLangDir));
    // A load succeeds even when some file other than English is malformed, so its result alone
    // would not reveal one; the log does.
    EXPECT_FALSE(log::contains("localisation:", LogLevel::Error)) << "a language file did not parse";

    // The folder is listed here independently of the loader, so a file that load dropped is
    // noticed rather than silently left out of the check.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(kLangDir))
        if (entry.path().extension() == ".json") files.push_back(entry.path().stem().string());
    ASSERT_FALSE(files.empty());

    const std::vector<std::string> loaded = loc.languages();
    for (const std::string& language : files) {
        ASSERT_NE(std::find(loaded.begin(), loaded.end(), language), loaded.end()) << language << ".json did not load";
        loc.set_current_language(language);
        // Choosing a language that is not loaded falls back to English, and the checks below would
        // then pass on the wrong texts.
        ASSERT_EQ(loc.current_language(), language);
        for (const char* key : all_keys()) {
            // Asked apart from the text, because a missing term still gives a text that is not
            // empty: the English one or the key.
            EXPECT_TRUE(loc.has_term(key)) << language << " lacks " << key;
            // the front of a composed message may be empty (Korean puts the value first)
            const std::string text = loc.text(key);
            const std::string k = key;
            // True for a key that ends in "_front" with something before it: "Buy_dog_front" has
            // 13 characters and the match at 7 equals 13 - 6. The length test comes first because
            // size() - 6 would wrap round for a shorter key, and for one of five characters it
            // would equal npos, the answer for no match.
            const bool may_be_empty = k.size() > 6 && (k.rfind("_front") == k.size() - 6);
            if (!may_be_empty) {
                EXPECT_FALSE(text.empty()) << language << " has an empty " << key;
            }
        }
    }
    EXPECT_FALSE(log::contains("missing term", LogLevel::Warning));
}

// The check of all files passes with whatever files it finds, so the two languages the game must
// have are named here.
TEST_F(LocalisationTest, EnglishAndKoreanAreShipped) {
    Localisation loc;
    ASSERT_TRUE(loc.load(kLangDir));
    const std::vector<std::string> languages = loc.languages();
    EXPECT_NE(std::find(languages.begin(), languages.end(), "English"), languages.end());
    EXPECT_NE(std::find(languages.begin(), languages.end(), "Korean"), languages.end());
}

// One composed message: the terms on either side of a value, and the whole sentence expected of
// them in that language.
struct Composed {
    const char* language;
    const char* front;
    std::string value;  // empty: the text of value_term
    const char* value_term;
    const char* end;
    const char* sentence;
};

// Composed messages join front + value + end with nothing between: the spaces live in the terms.
TEST_F(LocalisationTest, ComposedMessagesReadAsSentences) {
    const Composed cases[] = {
        {"English", terms::Purchase_golds_front, "5,000", nullptr, terms::Purchase_golds_end, "Buy 5,000 golds?"},
        {"English", terms::Buy_dog_front, "", terms::Beagle, terms::Buy_dog_end, "Adopt the Beagle?"},
        {"English", terms::Watch_AD_and_take_diamonds_first, "5~9", nullptr, terms::Watch_AD_and_take_diamonds_end,
         "Watch a video and get 5~9 diamonds?"},
        {"English", terms::You_got_diamonds_first, "7", nullptr, terms::You_got_diamonds_end, "You got 7 diamonds!"},
        {"Korean", terms::Purchase_golds_front, "5,000", nullptr, terms::Purchase_golds_end,
         "5,000 골드를 구매할까요?"},
        {"Korean", terms::Buy_dog_front, "", terms::Beagle, terms::Buy_dog_end, "비글 친구를 데려올까요?"},
        {"Korean", terms::Watch_AD_and_take_diamonds_first, "5~9", nullptr, terms::Watch_AD_and_take_diamonds_end,
         "영상을 보고 다이아몬드 5~9개를 받을까요?"},
        {"Korean", terms::You_got_diamonds_first, "7", nullptr, terms::You_got_diamonds_end,
         "다이아몬드 7개를 받았어요!"},
    };
    Localisation loc;
    ASSERT_TRUE(loc.load(kLangDir));
    for (const Composed& c : cases) {
        loc.set_current_language(c.language);
        // A value that is itself a term has to be looked up after the language is set: the Beagle
        // row reads "Adopt the Beagle?" in English and has "비글" in the Korean sentence.
        const std::string value = c.value_term ? loc.text(c.value_term) : c.value;
        EXPECT_EQ(loc.text(c.front) + value + loc.text(c.end), c.sentence) << c.language << " " << c.front;
    }
}

// A language added later gets the same check of its spacing, without knowing its words.
TEST_F(LocalisationTest, ComposedMessagesHaveNoStrayOrDoubleSpacesInAnyLanguage) {
    const std::pair<const char*, const char*> pairs[] = {
        {terms::Purchase_golds_front, terms::Purchase_golds_end},
        {terms::Buy_dog_front, terms::Buy_dog_end},
        {terms::Watch_AD_and_take_diamonds_first, terms::Watch_AD_and_take_diamonds_end},
        {terms::You_got_diamonds_first, terms::You_got_diamonds_end},
    };
    Localisation loc;
    ASSERT_TRUE(loc.load(kLangDir));
    for (const std::string& language : loc.languages()) {
        loc.set_current_language(language);
        for (const auto& [front, end] : pairs) {
            // The 9 stands for any value without spaces, so every space found comes from a term.
            // It also keeps the sentence from being empty, which front() and back() need. A front
            // of "Buy " and an end of " golds?" give "Buy 9 golds?" and pass; a front ending in
            // two spaces fails.
            const std::string sentence = loc.text(front) + "9" + loc.text(end);
            EXPECT_EQ(sentence.find("  "), std::string::npos) << language << ": \"" << sentence << "\"";
            EXPECT_NE(sentence.front(), ' ') << language << ": \"" << sentence << "\"";
            EXPECT_NE(sentence.back(), ' ') << language << ": \"" << sentence << "\"";
        }
    }
}

TEST_F(LocalisationTest, LanguageWithoutFileFallsBackToEnglish) {
    Localisation loc;
    ASSERT_TRUE(loc.load(kLangDir));
    loc.set_current_language("English");
    const std::string english_play = loc.text(terms::label_play);

    loc.set_current_language("Klingon");
    EXPECT_EQ(loc.current_language(), "English");
    EXPECT_EQ(loc.text(terms::label_play), english_play);
}

TEST_F(LocalisationTest, LanguageChosenBeforeLoadIsHonouredByTheLoad) {
    Localisation loc;
    // Nothing is loaded yet, so the current language stays English, but the wish is kept and
    // applied by the load.
    loc.set_current_language("Korean");
    EXPECT_EQ(loc.current_language(), "English");
    ASSERT_TRUE(loc.load(kLangDir));
    EXPECT_EQ(loc.current_language(), "Korean");
    EXPECT_EQ(loc.text(terms::Beagle), "비글");
}

TEST_F(LocalisationTest, MissingTermGivesItsKeyAndWarnsOnce) {
    LangFolder folder;
    folder.write("English.json", R"({ "label_play": "Play" })");
    Localisation loc;
    ASSERT_TRUE(loc.load(folder.path()));

    // Asked twice on purpose: both calls give the key, yet the log must hold a single warning.
    EXPECT_EQ(loc.text("label_nowhere"), "label_nowhere");
    EXPECT_EQ(loc.text("label_nowhere"), "label_nowhere");
    EXPECT_EQ(log::count("localisation: missing term \"label_nowhere\" in English"), 1);
    EXPECT_FALSE(loc.has_term("label_nowhere"));
}

TEST_F(LocalisationTest, TermMissingInOneLanguageShowsTheEnglishText) {
    LangFolder folder;
    folder.write("English.json", R"({ "label_play": "Play", "label_quit": "Quit" })");
    folder.write("Korean.json", R"({ "label_play": "플레이" })");
    Localisation loc;
    ASSERT_TRUE(loc.load(folder.path()));
    loc.set_current_language("Korean");

    EXPECT_EQ(loc.text("label_play"), "플레이");
    EXPECT_EQ(loc.text("label_quit"), "Quit");
    // has_term answers for the current language alone, so it stays false although text finds the
    // English words.
    EXPECT_FALSE(loc.has_term("label_quit"));
    EXPECT_EQ(log::count("localisation: missing term \"label_quit\" in Korean"), 1);
}

TEST_F(LocalisationTest, MalformedFileFallsBackToEnglishWithAnError) {
    LangFolder folder;
    folder.write("English.json", R"({ "label_play": "Play" })");
    // Two ways to be unusable: this one breaks off after a comma, the French one is valid JSON but
    // not an object. Neither may appear among the languages, and neither stops English from
    // loading.
    folder.write("Korean.json", R"({ "label_play": "플레이", )");
    folder.write("French.json", R"([ "not", "an", "object" ])");
    Localisation loc;
    ASSERT_TRUE(loc.load(folder.path()));
    EXPECT_TRUE(log::contains("localisation:", LogLevel::Error));
    EXPECT_EQ(loc.languages(), std::vector<std::string>{"English"});

    loc.set_current_language("Korean");
    EXPECT_EQ(loc.current_language(), "English");
    EXPECT_EQ(loc.text("label_play"), "Play");
}

TEST_F(LocalisationTest, NonTextValuesAreSkipped) {
    LangFolder folder;
    // A value of another type drops only its own term; the file still loads.
    folder.write("English.json", R"({ "label_play": "Play", "label_quit": 3 })");
    Localisation loc;
    ASSERT_TRUE(loc.load(folder.path()));
    EXPECT_FALSE(loc.has_term("label_quit"));
    EXPECT_TRUE(log::contains("\"label_quit\" in English is not a text", LogLevel::Warning));
}

TEST_F(LocalisationTest, WithoutEnglishTheKeysShow) {
    LangFolder folder;
    Localisation loc;
    // An empty folder and one that does not exist both fail to load, and the keys themselves then
    // serve as texts.
    EXPECT_FALSE(loc.load(folder.path()));
    EXPECT_FALSE(loc.load(folder.path() + "/no_such_folder"));
    EXPECT_EQ(loc.text(terms::label_play), "label_play");
}

TEST_F(LocalisationTest, LocaleCodesMapToLanguageNames) {
    // Case, the separator and anything after the language code make no difference, while an
    // unknown code, an empty one and the "C" locale give English.
    const std::pair<const char*, const char*> cases[] = {
        {"ko", "Korean"},       {"ko_KR", "Korean"}, {"KO-kr", "Korean"},     {"en_US.UTF-8", "English"},
        {"ja", "Japanese"},     {"fr_CA", "French"}, {"pt-BR", "Portuguese"}, {"zh_TW", "Chinese"},
        {"nb_NO", "Norwegian"}, {"de", "German"},    {"xx", "English"},       {"", "English"},
        {"C", "English"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(Localisation::language_from_locale(locale), name) << locale;
}

// The device's preferred locales can be overridden through the environment, which SDL reads anew on every call.
TEST_F(LocalisationTest, DeviceLanguageFollowsThePreferredLocale) {
    const char* saved = std::getenv("SDL_PREFERRED_LOCALES");
    // Copied now, because setenv may invalidate the pointer getenv returned.
    const std::string restore = saved ? saved : "";
    const std::pair<const char*, const char*> cases[] = {
        {"ko_KR", "Korean"}, {"fr_FR,en_US", "French"}, {"xx_YY", "English"}};
    for (const auto& [locales, name] : cases) {
        setenv("SDL_PREFERRED_LOCALES", locales, 1);
        // A failure here does not end the test, so the environment is still restored below.
        EXPECT_EQ(Localisation::device_language(), name) << locales;
    }
    // A variable that was not set is removed again rather than left empty, so later tests see the
    // environment as it was.
    if (saved)
        setenv("SDL_PREFERRED_LOCALES", restore.c_str(), 1);
    else
        unsetenv("SDL_PREFERRED_LOCALES");
}

}  // namespace
}  // namespace pd
