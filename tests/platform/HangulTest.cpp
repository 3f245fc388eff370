// Hangul letters put together into syllables, as a two-set keyboard's input method does.
#include <gtest/gtest.h>

#include <string>

#include "platform/Utf8.h"
#include "platform/ui/Hangul.h"

namespace {

/// The letters typed one after another: what was committed, then "[composition]".
std::string typed(const std::string& letters, int erases = 0) {
    pd::HangulComposer h;
    std::string out;
    size_t i = 0;
    char32_t c = 0;
    while (i < letters.size() && pd::utf8::next(letters, i, c)) out += h.add(c);
    for (int e = 0; e < erases; ++e) h.erase();
    return out + "[" + h.composition() + "]";
}

TEST(Hangul, LettersMakeSyllablesAsAnInputMethodPutsThemTogether) {
    struct Case {
        const char* letters;
        int erases;
        const char* result;
    };
    const Case cases[] = {
        {"ㅎㅏㄴ", 0, "[한]"},       {"ㅎㅏㄴㄱㅡㄹ", 0, "한[글]"},
        {"ㄱㅏㅂㅏ", 0, "가[바]"},                             // a vowel takes the consonant before it along
        {"ㄱㅏㅂㅅ", 0, "[값]"},                               // two consonants as one final
        {"ㄱㅏㅂㅅㅏ", 0, "갑[사]"},                           // and the second of them goes to the next syllable
        {"ㄷㅏㄹㄱㅏ", 0, "달[가]"}, {"ㄱㅗㅏ", 0, "[과]"},    // two vowels written as one
        {"ㅇㅡㅣ", 0, "[의]"},       {"ㄱㅏㄸ", 0, "가[ㄸ]"},  // ㄸ is never a final: it starts anew
        {"ㄱㄱ", 0, "ㄱ[ㄱ]"},       {"ㅏㅏ", 0, "ㅏ[ㅏ]"},
        {"ㅗㅏ", 0, "[ㅘ]"},         {"ㄱㅏㅂ", 1, "[가]"},  // erase takes back one letter
        {"ㄱㅗㅏㄴ", 2, "[고]"},     {"ㄱ", 1, "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.letters, c.erases), c.result) << c.letters;
}

TEST(Hangul, AnotherCharacterCommitsTheSyllableAndFollowsIt) {
    pd::HangulComposer h;
    EXPECT_EQ(h.add(U'ㅂ'), "");
    EXPECT_EQ(h.add(U'ㅏ'), "");
    EXPECT_EQ(h.add(U'2'), "바2");
    EXPECT_FALSE(h.composing());
    EXPECT_FALSE(h.erase()) << "nothing left to take back";
    EXPECT_EQ(h.commit(), "");
}

}  // namespace
