#pragma once
// The saved values as both stores hold them in memory: integers (64-bit, as the file holds them) and strings
// under text keys. A value of another type (a real, a blob, NULL: never written by the game) keeps its key,
// but reads answer with the caller's default. Not locked: each store guards its map with its own mutex.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace pd::store {

/// A value of a type the game never writes.
struct Odd {
    bool operator==(const Odd&) const { return true; }
};
using Value = std::variant<Odd, std::int64_t, std::string>;

class ValueMap final {
public:
    using Map = std::map<std::string, Value, std::less<>>;

    ValueMap() = default;
    explicit ValueMap(Map values) : values_(std::move(values)) {}

    /// The integer under `key` limited to 32 bits (the nearest end, logged once per key), or `fallback`.
    int get_int(std::string_view key, int fallback) const;
    std::int64_t get_int64(std::string_view key, std::int64_t fallback) const;
    std::string get_string(std::string_view key, std::string_view fallback) const;
    bool has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

    void set(std::string_view key, Value value);
    void erase(std::string_view key);

    const Map& all() const { return values_; }
    bool operator==(const ValueMap& o) const { return values_ == o.values_; }
    bool operator!=(const ValueMap& o) const { return !(*this == o); }

private:
    const std::int64_t* integer_at(std::string_view key) const;

    Map values_;
    mutable std::set<std::string, std::less<>> too_wide_logged_;  // keys get_int limited, logged already
};

}  // namespace pd::store
