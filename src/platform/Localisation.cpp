/*
 * Loads term tables from JSON files, one per language, and looks texts up in them by key. Loading
 * and choosing a language both end in resolve_current(), which picks the requested language if it
 * has a table and English if not. Lookups then go through table_of() with the resolved name. The
 * request is stored apart from the result, so the language may be chosen before or after the
 * tables arrive. The device's language comes from SDL or a process-wide override, and is only
 * returned to the caller, not applied.
 */
#include "platform/Localisation.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/ReadFile.h"
#include "platform/Utf8.h"

namespace pd {
namespace {

// Must match both the stem of the English file, case included, and the name in the table below, as
// all three are compared as plain strings.
constexpr const char* kFallback = "English";

// Codes are lower case because language_from_locale() lowers its input before comparing. Several
// codes may share one name, as "he" and "iw" do.
struct LanguageCode {
    const char* iso;  // ISO 639-1
    const char* name;
};

// The language list of the platform: ISO 639-1 code -> the English name the data files are named by.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},    {"eu", "Basque"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"zh", "Chinese"},   {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},   {"et", "Estonian"},  {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},
    {"de", "German"},    {"el", "Greek"},     {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hi", "Hindi"},
    {"hu", "Hungarian"}, {"is", "Icelandic"}, {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},  {"ko", "Korean"},    {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"ms", "Malay"},
    {"nb", "Norwegian"}, {"nn", "Norwegian"}, {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},   {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},    {"sl", "Slovenian"}, {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"vi", "Vietnamese"},    {"fil", "Filipino"},     {"tl", "Filipino"},
};

}  // namespace

bool Localisation::load(const std::string& lang_dir) {
    namespace fs = std::filesystem;
    tables_.clear();
    // Terms missing from the old tables may be reported again against the new ones.
    warned_.clear();

    std::error_code ec;
    fs::directory_iterator it(lang_dir, ec);
    if (ec) {
        log::error("localisation: cannot read the folder " + lang_dir + ": " + ec.message());
    } else {
        for (const auto& entry : it) {
            // The extension test is case-sensitive, so "Korean.JSON" is skipped.
            if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
            const std::string language = entry.path().stem().string();
            std::string text, error;
            if (!read_file_limited(entry.path().string(), text, error)) {
                log::error("localisation: " + entry.path().string() + " " + error + "; " + language +
                           " falls back to English");
                continue;
            }
            add_language(language, text, entry.path().string());
        }
    }

    // add_language() resolves after each table, but if none was added current_ would still name a
    // language whose table was just cleared.
    resolve_current();
    // Other languages that did load stay usable even when this returns false.
    if (!table_of(kFallback)) {
        log::error("localisation: no English texts in " + lang_dir + "; terms will show their keys");
        return false;
    }
    return true;
}

bool Localisation::add_language(const std::string& language, std::string_view json_text, const std::string& source) {
    // With exceptions off, a syntax error yields a discarded value, tested below before tables_ is
    // touched, so a bad document leaves an earlier table in place.
    const nlohmann::json doc =
        nlohmann::json::parse(json_text.begin(), json_text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::error("localisation: " + source + " is not a JSON object of texts; " + language +
                   " falls back to English");
        return false;
    }
    Table table;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            log::warning("localisation: term \"" + utf8::sanitize(key) + "\" in " + language + " is not a text");
            continue;
        }
        // a text from the file is shown as it stands: nothing unreadable may reach a label
        const std::string& raw = value.get_ref<const std::string&>();
        std::string clean = utf8::sanitize(raw, true);
        if (clean != raw)
            log::warning("localisation: term \"" + utf8::sanitize(key) + "\" in " + language +
                         " holds characters that cannot be shown; they read as U+FFFD");
        // The key is stored as the file spells it, since text() looks it up byte for byte; only
        // the value is cleaned.
        table.emplace(key, std::move(clean));
    }
    tables_.insert_or_assign(language, std::move(table));
    resolve_current();
    return true;
}

void Localisation::set_current_language(std::string name) {
    // Kept even when no such table exists: asking for "Korean" too early gives English, and adding
    // the Korean table later switches current_ to it.
    requested_ = std::move(name);
    const std::string before = current_;
    resolve_current();
    // Compares resolved names, so a request that falls back to the language already in use does
    // not make labels refresh.
    if (current_ != before) ++generation_;
}

const std::string& Localisation::current_language() const { return current_; }

std::string Localisation::text(std::string_view term) const {
    const Table* current = table_of(current_);
    if (current) {
        if (auto it = current->find(term); it != current->end()) return it->second;
    }
    // The insertion succeeds once per language and term, which limits a label asking every frame
    // to one warning. It comes before the English lookup, so terms that English can supply are
    // reported too.
    if (warned_.emplace(current_, std::string(term)).second)
        log::warning("localisation: missing term \"" + std::string(term) + "\" in " + current_);
    if (current_ != kFallback) {
        if (const Table* english = table_of(kFallback)) {
            if (auto it = english->find(term); it != english->end()) return it->second;
        }
    }
    return std::string(term);
}

bool Localisation::has_term(std::string_view term) const {
    const Table* current = table_of(current_);
    return current && current->find(term) != current->end();
}

std::vector<std::string> Localisation::languages() const {
    std::vector<std::string> names;
    names.reserve(tables_.size());
    for (const auto& [name, table] : tables_) names.push_back(name);
    return names;  // the map keeps them sorted
}

namespace {
// Empty means no override. Being a function-local static, it is built on first use and needs no
// Localisation object.
std::string& device_override() {
    static std::string name;
    return name;
}
}  // namespace

void Localisation::set_device_language_override(std::string name) { device_override() = std::move(name); }

bool Localisation::device_language_overridden() { return !device_override().empty(); }

std::string Localisation::device_language() {
    if (!device_override().empty()) return device_override();
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return kFallback;
    // Copied before the list is freed, because the string belongs to it. A null language becomes
    // "", which matches no code and ends as English.
    const std::string first = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return language_from_locale(first);
}

// Only the part before the first separator counts: "pt-BR" stops at '-', leaving "pt", which gives
// "Portuguese".
std::string Localisation::language_from_locale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // The cast matters because std::tolower is undefined for negative char values.
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Whole codes are compared, so "fil" is not mistaken for "fi".
    for (const auto& language : kLanguages)
        if (code == language.iso) return language.name;
    return kFallback;
}

// Null when the language has no table. The pointer leads into tables_, so it must not be kept
// across a load(), which clears the map.
const Localisation::Table* Localisation::table_of(std::string_view language) const {
    auto it = tables_.find(language);
    return it == tables_.end() ? nullptr : &it->second;
}

// Leaves current_ as either the request or English, even if English has no table; text() then
// returns the key.
void Localisation::resolve_current() {
    if (table_of(requested_)) {
        current_ = requested_;
        return;
    }
    // Before load() nothing is known yet: the request is kept, so a later load can honour it.
    if (!tables_.empty() && requested_ != kFallback)
        log::info("localisation: no texts for " + requested_ + ", using English");
    current_ = kFallback;
}

}  // namespace pd
