/*
 * Reads JSON text into a tree and hands out values by dotted path, with the caller's default as
 * the way out. load reads the file and gives its text to parse; the lookups go through Impl::find,
 * and the getters check the JSON type before they convert. A missing value gives the default in
 * silence, and a single value of the wrong kind is logged through Impl::refuse as well. After a
 * failed load root stays null, so lookups find nothing and the defaults come back.
 */
#include "platform/DataFile.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/ReadFile.h"
#include "platform/Utf8.h"

namespace pd {

struct DataFile::Impl {
    nlohmann::json root;
    bool loaded = false;
    std::string source = "data";

    /// A value that is there but cannot be used is the file's fault: said once per read, with the path.
    void refuse(std::string_view path, const nlohmann::json& value, const std::string& why) const {
        // a whole list or object would flood the log: its start says enough
        const std::string dumped = utf8::sanitize(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        const std::string shown = utf8::length(dumped) > 60 ? std::string(utf8::prefix(dumped, 60)) + "..." : dumped;
        log::error("data: " + source + ": \"" + std::string(path) + "\" = " + shown + " " + why +
                   "; the default is used");
    }
    /// A whole number within int32, or empty (refused with a log line).
    std::optional<int> int_of(std::string_view path, const nlohmann::json& n) const {
        // The JSON type decides, not the value: 5 passes, but 5.0 is held as a floating-point
        // number and is refused.
        if (!n.is_number_integer()) {
            refuse(path, n, "is not a whole number");
            return std::nullopt;
        }
        // a number past int64 is read by the JSON library as unsigned: out of range either way
        const bool fits = n.is_number_unsigned()
                              ? n.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                              : n.get<std::int64_t>() >= INT32_MIN && n.get<std::int64_t>() <= INT32_MAX;
        // Numbers parsed without a minus sign are unsigned, so 2147483647 passes the first test
        // and 2147483648 fails it; -2147483649 fails the second. Reading a huge unsigned number as
        // int64 before the test could wrap it into the valid range.
        if (!fits) {
            refuse(path, n, "is not within -2147483648 to 2147483647");
            return std::nullopt;
        }
        return static_cast<int>(n.get<std::int64_t>());
    }

    // Takes one key per round: "items.0.name" goes from the root to the list "items", to its entry
    // 0, to that entry's "name". A dot always splits, so a key that itself contains a dot cannot
    // be reached. The result points into root and must not outlive it.
    const nlohmann::json* find(std::string_view path) const {
        const nlohmann::json* node = &root;
        size_t start = 0;
        // With <= an empty path, or one that ends in a dot, still gets a round with an empty key:
        // an object looks that up as the key "", a list refuses it.
        while (start <= path.size()) {
            const size_t dot = path.find('.', start);
            const std::string key(
                path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
            if (node->is_array()) {
                size_t index = 0;
                const auto r = std::from_chars(key.data(), key.data() + key.size(), index);
                // The whole key must be an index inside the list. In a list of three, "2" works,
                // "3" is past the end, "2x" leaves a character unread and "-1" does not parse as
                // an unsigned number.
                if (key.empty() || r.ec != std::errc() || r.ptr != key.data() + key.size() || index >= node->size())
                    return nullptr;
                node = &(*node)[index];
            } else {
                if (!node->is_object()) return nullptr;
                auto it = node->find(key);
                if (it == node->end()) return nullptr;
                node = &*it;
            }
            if (dot == std::string_view::npos) return node;
            start = dot + 1;
        }
        return nullptr;
    }
};

// A new reader has an Impl from the start, so the lookups use impl_ without a check. A moved-from
// reader has given its Impl away and may only be assigned to or destroyed.
DataFile::DataFile() : impl_(std::make_unique<Impl>()) {}
DataFile::~DataFile() = default;
DataFile::DataFile(DataFile&&) noexcept = default;
DataFile& DataFile::operator=(DataFile&&) noexcept = default;

DataFile DataFile::parse(std::string_view text) {
    DataFile f;
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed text comes back as a discarded value instead of a throw. A
    // well-formed list or bare number at the top is turned away too, since a path starts with a
    // key of an object.
    if (j.is_discarded() || !j.is_object()) return f;
    f.impl_->root = std::move(j);
    f.impl_->loaded = true;
    return f;
}

DataFile DataFile::load(const std::string& path, std::string_view log_prefix) {
    const std::string prefix(log_prefix);
    std::string text, error;
    if (!read_file_limited(path, text, error)) {
        log::error(prefix + ": " + path + " " + error);
        return DataFile();
    }
    DataFile f = parse(text);
    // parse leaves the source at "data"; with the path set here, later refusals name the file at
    // fault.
    f.impl_->source = path;
    if (!f.loaded()) log::error(prefix + ": " + path + " is not a JSON object");
    return f;
}

bool DataFile::loaded() const { return impl_->loaded; }
bool DataFile::has(std::string_view path) const { return impl_->find(path) != nullptr; }

size_t DataFile::size(std::string_view path) const {
    const auto* n = impl_->find(path);
    return n && n->is_array() ? n->size() : 0;
}

bool DataFile::is_list(std::string_view path) const {
    const auto* n = impl_->find(path);
    return n && n->is_array();
}

bool DataFile::is_string(std::string_view path) const {
    const auto* n = impl_->find(path);
    return n && n->is_string();
}

bool DataFile::get_bool(std::string_view path, bool fallback) const {
    const auto* n = impl_->find(path);
    if (!n) return fallback;
    if (!n->is_boolean()) {
        impl_->refuse(path, *n, "is not true or false");
        return fallback;
    }
    return n->get<bool>();
}

int DataFile::get_int(std::string_view path, int fallback) const {
    const auto* n = impl_->find(path);
    if (!n) return fallback;
    return impl_->int_of(path, *n).value_or(fallback);
}

float DataFile::get_float(std::string_view path, float fallback) const {
    const auto* n = impl_->find(path);
    if (!n) return fallback;
    if (!n->is_number()) {
        impl_->refuse(path, *n, "is not a number");
        return fallback;
    }
    // a double past the float range has no float value (casting it is undefined)
    const auto f = num::to_float(n->get<double>());
    if (!f) impl_->refuse(path, *n, "is too large");
    return f.value_or(fallback);
}

std::string DataFile::get_string(std::string_view path, std::string_view fallback) const {
    const auto* n = impl_->find(path);
    if (!n) return std::string(fallback);
    if (!n->is_string()) {
        impl_->refuse(path, *n, "is not a text");
        return std::string(fallback);
    }
    return utf8::sanitize(n->get<std::string>(), true);
}

std::vector<int> DataFile::get_int_list(std::string_view path, std::vector<int> fallback) const {
    const auto* n = impl_->find(path);
    // Nothing is logged for a value that is not a list. An empty list is a real answer and comes
    // back empty, not as the fallback.
    if (!n || !n->is_array()) return fallback;
    std::vector<int> out;
    for (const auto& e : *n) {
        const auto v = impl_->int_of(path, e);
        // One bad entry drops the whole list: [1, 2.5, 3] with a fallback of [7] gives [7], and
        // the log shows the list's path with the entry 2.5.
        if (!v) return fallback;
        out.push_back(*v);
    }
    return out;
}

std::vector<std::string> DataFile::get_string_list(std::string_view path, std::vector<std::string> fallback) const {
    const auto* n = impl_->find(path);
    if (!n || !n->is_array()) return fallback;
    std::vector<std::string> out;
    for (const auto& e : *n) {
        if (!e.is_string()) {
            impl_->refuse(path, e, "is not a text");
            return fallback;
        }
        out.push_back(utf8::sanitize(e.get<std::string>(), true));
    }
    return out;
}

}  // namespace pd
