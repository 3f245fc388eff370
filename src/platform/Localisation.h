#pragma once
// Texts of the game in the player's language.
//
// Each language is one flat JSON object of term key -> text in `<lang_dir>/<Language>.json`,
// where <Language> is the language's English name as the language list below spells it
// ("English", "Korean", "Japanese", ...). English is the fallback for a language without a
// usable file and for a term that a language lacks. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pd {

class Localisation final {
public:
    /// Reads every `<Language>.json` of the folder (replacing what was loaded); false when English is missing or
    /// unreadable.
    bool load(const std::string& lang_dir);
    /// Reads one language's texts from JSON text (`source` names it in log lines); false when it is not an object of
    /// texts.
    bool add_language(const std::string& language, std::string_view json_text, const std::string& source);

    /// Chooses the language by name; one without loaded texts falls back to English.
    void set_current_language(std::string name);
    /// The language whose texts are in use ("English" after a fallback).
    const std::string& current_language() const;
    /// Counts the changes of the current language: a label that remembers it knows when to look its term up again.
    uint64_t generation() const { return generation_; }

    /// The term's text in the current language, else in English, else the key itself (with a warning, once per key).
    std::string text(std::string_view term) const;
    /// True when the current language's own file holds the term.
    bool has_term(std::string_view term) const;
    /// Names of the languages with loaded texts, in alphabetical order.
    std::vector<std::string> languages() const;

    /// The device's preferred language as a language name ("English" when unknown or none).
    static std::string device_language();
    /// What device_language() answers from now on (the --language option); empty restores the device's.
    static void set_device_language_override(std::string name);
    /// Whether an override is in force (it beats the player's own choice of language at the start).
    static bool device_language_overridden();
    /// Turns a locale code ("ko", "ko_KR", "pt-BR") into a language name; "English" when unknown.
    static std::string language_from_locale(std::string_view locale);

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    const Table* table_of(std::string_view language) const;
    void resolve_current();

    std::map<std::string, Table, std::less<>> tables_;
    std::string requested_ = "English";
    std::string current_ = "English";
    uint64_t generation_ = 0;
    mutable std::set<std::pair<std::string, std::string>> warned_;  // (language, term)
};

}  // namespace pd
