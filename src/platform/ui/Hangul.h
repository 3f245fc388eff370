#pragma once
// Hangul letters (jamo) put together into syllables as a two-set keyboard's input method does:
// ㄱ ㅏ ㅂ gives 갑, and a vowel after it takes the last consonant along (갑 ㅏ gives 가 바).
// The syllable still being built is the composition; a syllable the next letter cannot join is
// committed. The letters are the compatibility jamo a keyboard's keys are labelled with
// (U+3131 to U+3163).
#include <string>
#include <vector>

namespace pd {

class HangulComposer {
public:
    /// Adds a letter; returns the text it commits (empty while the syllable still grows). A
    /// character that is no jamo commits what was composed and is returned after it.
    std::string add(char32_t jamo);
    /// Takes the last letter back off the composition; false when nothing is being composed.
    bool erase();
    /// Ends the composition: returns it, and starts afresh.
    std::string commit();
    /// The syllable (or lone letter) being built, as UTF-8.
    std::string composition() const;
    bool composing() const { return !letters_.empty(); }

    static bool is_jamo(char32_t c) { return c >= 0x3131 && c <= 0x3163; }
    static bool is_vowel(char32_t c) { return c >= 0x314F && c <= 0x3163; }

private:
    /// The letters as one syllable (or one letter, or a vowel pair), if they make one.
    static bool compose(const std::vector<char32_t>& letters, char32_t& out);
    std::vector<char32_t> letters_;
};

}  // namespace pd
