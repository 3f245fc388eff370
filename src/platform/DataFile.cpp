#include "platform/DataFile.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace pd {

struct DataFile::Impl {
    nlohmann::json root;
    bool loaded = false;

    const nlohmann::json* find(std::string_view path) const {
        const nlohmann::json* node = &root;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t dot = path.find('.', start);
            const std::string key(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
            if (node->is_array()) {
                size_t index = 0;
                const auto r = std::from_chars(key.data(), key.data() + key.size(), index);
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

DataFile::DataFile() : impl_(std::make_unique<Impl>()) {}
DataFile::~DataFile() = default;
DataFile::DataFile(DataFile&&) noexcept = default;
DataFile& DataFile::operator=(DataFile&&) noexcept = default;

DataFile DataFile::parse(std::string_view text) {
    DataFile f;
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return f;
    f.impl_->root = std::move(j);
    f.impl_->loaded = true;
    return f;
}

DataFile DataFile::load(const std::string& path, std::string_view log_prefix) {
    const std::string prefix(log_prefix);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::error(prefix + ": cannot read " + path);
        return DataFile();
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    DataFile f = parse(ss.str());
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

int DataFile::get_int(std::string_view path, int fallback) const {
    const auto* n = impl_->find(path);
    if (!n || !n->is_number_integer()) return fallback;
    const auto v = n->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return fallback;
    return static_cast<int>(v);
}

float DataFile::get_float(std::string_view path, float fallback) const {
    const auto* n = impl_->find(path);
    return n && n->is_number() ? n->get<float>() : fallback;
}

std::string DataFile::get_string(std::string_view path, std::string_view fallback) const {
    const auto* n = impl_->find(path);
    return n && n->is_string() ? n->get<std::string>() : std::string(fallback);
}

std::vector<int> DataFile::get_int_list(std::string_view path, std::vector<int> fallback) const {
    const auto* n = impl_->find(path);
    if (!n || !n->is_array()) return fallback;
    std::vector<int> out;
    for (const auto& e : *n) {
        if (!e.is_number_integer()) return fallback;
        const auto v = e.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return fallback;
        out.push_back(static_cast<int>(v));
    }
    return out;
}

std::vector<std::string> DataFile::get_string_list(std::string_view path, std::vector<std::string> fallback) const {
    const auto* n = impl_->find(path);
    if (!n || !n->is_array()) return fallback;
    std::vector<std::string> out;
    for (const auto& e : *n) {
        if (!e.is_string()) return fallback;
        out.push_back(e.get<std::string>());
    }
    return out;
}

}  // namespace pd
