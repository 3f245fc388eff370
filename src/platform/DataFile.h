#pragma once
// A small reader of the game's JSON data files (assets/data/*.json): values by dotted path
// ("menu.prices"; a number picks an entry of a list: "items.0.name"), each with a
// default for a missing or mistyped value.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pd {

class DataFile final {
public:
    DataFile();
    ~DataFile();
    DataFile(DataFile&&) noexcept;
    DataFile& operator=(DataFile&&) noexcept;

    /// Reads the file; a missing or malformed one is logged ("data: ...", or the prefix given)
    /// and reads as empty.
    static DataFile load(const std::string& path, std::string_view log_prefix = "data");
    /// Parses JSON text (for tests); malformed text reads as empty.
    static DataFile parse(std::string_view text);

    bool loaded() const;
    bool has(std::string_view path) const;
    /// Entries of the list at path; 0 where there is no list.
    size_t size(std::string_view path) const;
    bool is_list(std::string_view path) const;
    /// Whether the value at path is a text (an empty one included).
    bool is_string(std::string_view path) const;
    /// true or false; the fallback when missing or not a JSON boolean.
    bool get_bool(std::string_view path, bool fallback) const;
    int get_int(std::string_view path, int fallback) const;
    float get_float(std::string_view path, float fallback) const;
    std::string get_string(std::string_view path, std::string_view fallback) const;
    /// A list of whole numbers; the fallback when missing or when any entry is not a whole number.
    std::vector<int> get_int_list(std::string_view path, std::vector<int> fallback) const;
    std::vector<std::string> get_string_list(std::string_view path, std::vector<std::string> fallback) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pd
