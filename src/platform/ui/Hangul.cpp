/*
 * Turns a stream of single jamo into Hangul syllables. The letters of the syllable in progress
 * stay separate in `letters_`, and compose() works out the character from them whenever it is
 * needed, so taking back a letter is just a pop. add() tries the list with the new letter on it;
 * if that makes no character, it either splits off the last consonant or commits what was there
 * and starts again.
 */
#include "platform/ui/Hangul.h"

#include <algorithm>
#include <iterator>

#include "platform/Utf8.h"

namespace pd {

namespace {

// the initial consonants and the final ones, in the order of the syllables' code points
constexpr char32_t kInitials[] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                                  0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
// Shorter than a plain run of consonants: ㄸ, ㅃ and ㅉ are missing because they cannot end a
// syllable, while pairs such as ㄳ are listed here and not among the initials.
constexpr char32_t kFinals[] = {0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137, 0x3139, 0x313A,
                                0x313B, 0x313C, 0x313D, 0x313E, 0x313F, 0x3140, 0x3141, 0x3142, 0x3144,
                                0x3145, 0x3146, 0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

struct Pair {
    char32_t first, second, both;
};
// ㅗ+ㅏ=ㅘ and the other vowels written as two
constexpr Pair kVowelPairs[] = {{0x3157, 0x314F, 0x3158}, {0x3157, 0x3150, 0x3159}, {0x3157, 0x3163, 0x315A},
                                {0x315C, 0x3153, 0x315D}, {0x315C, 0x3154, 0x315E}, {0x315C, 0x3163, 0x315F},
                                {0x3161, 0x3163, 0x3162}};
// ㄱ+ㅅ=ㄳ and the other final pairs
constexpr Pair kFinalPairs[] = {{0x3131, 0x3145, 0x3133}, {0x3134, 0x3148, 0x3135}, {0x3134, 0x314E, 0x3136},
                                {0x3139, 0x3131, 0x313A}, {0x3139, 0x3141, 0x313B}, {0x3139, 0x3142, 0x313C},
                                {0x3139, 0x3145, 0x313D}, {0x3139, 0x314C, 0x313E}, {0x3139, 0x314D, 0x313F},
                                {0x3139, 0x314E, 0x3140}, {0x3142, 0x3145, 0x3144}};

template <size_t N>
int index_of(const char32_t (&table)[N], char32_t c) {
    const auto it = std::find(std::begin(table), std::end(table), c);
    return it == std::end(table) ? -1 : static_cast<int>(it - std::begin(table));
}

// Order counts: ㅗ then ㅏ joins, ㅏ then ㅗ does not. Zero means no pair, which is unambiguous
// because no entry joins to zero.
template <size_t N>
char32_t joined(const Pair (&pairs)[N], char32_t a, char32_t b) {
    for (const Pair& p : pairs)
        if (p.first == a && p.second == b) return p.both;
    return 0;
}

bool vowel(char32_t c) { return HangulComposer::is_vowel(c); }

}  // namespace

// Reads the list as initial, vowel or vowel pair, then an optional final or final pair. It fails
// if a letter is left over, and add() relies on that failure to know that a syllable is full.
bool HangulComposer::compose(const std::vector<char32_t>& l, char32_t& out) {
    const size_t n = l.size();
    if (n == 0) return false;
    if (n == 1) {
        out = l[0];
        return true;
    }
    if (vowel(l[0])) {  // a vowel on its own, or two written as one
        out = n == 2 ? joined(kVowelPairs, l[0], l[1]) : 0;
        return out != 0;
    }
    const int initial = index_of(kInitials, l[0]);
    if (initial < 0 || !vowel(l[1])) return false;
    size_t i = 2;
    char32_t v = l[1];
    if (i < n && vowel(l[i])) {
        v = joined(kVowelPairs, v, l[i]);
        if (!v) return false;
        ++i;
    }
    char32_t last = 0;
    if (i < n) {
        last = l[i++];
        if (i < n) {
            last = joined(kFinalPairs, last, l[i++]);
            if (!last) return false;
        }
    }
    if (i != n) return false;
    // Finals count from 1 because 0 means none. A letter missing from the table also comes out as
    // 0, so the next line tells the two apart by `last`.
    const int final_index = last ? index_of(kFinals, last) + 1 : 0;
    if (final_index < 0 || (last && final_index == 0)) return false;
    // Each initial spans 21 vowels of 28 final slots. For 한 that is initial 18, vowel 0 and final
    // 4: (18 * 21 + 0) * 28 + 4 = 10588, giving U+D55C.
    out = 0xAC00 + static_cast<char32_t>((initial * 21 + static_cast<int>(v - 0x314F)) * 28 + final_index);
    return true;
}

std::string HangulComposer::add(char32_t c) {
    if (!is_jamo(c)) {
        std::string done = commit();
        utf8::append(done, c);
        return done;
    }
    std::vector<char32_t> grown = letters_;
    grown.push_back(c);
    char32_t one;
    if (compose(grown, one)) {
        letters_ = std::move(grown);
        return {};
    }
    // a vowel takes the consonant before it into a syllable of its own: 갑 + ㅏ = 가 바
    if (vowel(c) && letters_.size() >= 3 && !vowel(letters_.back())) {
        // Only the last letter moves on, so a final pair is split: 값 + ㅏ gives 갑 사. If that letter
        // cannot begin a syllable, the whole composition is committed below and the vowel starts
        // alone.
        std::vector<char32_t> rest(letters_.begin(), letters_.end() - 1);
        const std::vector<char32_t> next{letters_.back(), c};
        char32_t a, b;
        if (compose(rest, a) && compose(next, b)) {
            letters_ = next;
            std::string done;
            utf8::append(done, a);
            return done;
        }
    }
    std::string done = commit();
    letters_ = {c};
    return done;
}

bool HangulComposer::erase() {
    if (letters_.empty()) return false;
    letters_.pop_back();
    return true;
}

std::string HangulComposer::composition() const {
    char32_t one;
    std::string out;
    if (compose(letters_, one)) utf8::append(out, one);
    return out;
}

std::string HangulComposer::commit() {
    std::string out = composition();
    letters_.clear();
    return out;
}

}  // namespace pd
