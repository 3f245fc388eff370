#pragma once
// The automation report: a small tree of values that game classes fill in when a report is
// written ("player": {"level": 3, ...}). The harness turns it into JSON.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pd {

class ReportNode {
public:
    using Value = std::variant<std::monostate, bool, int64_t, double, std::string>;
    /// The child object under `key`, created on first use.
    ReportNode& operator[](const std::string& key);
    void set(const std::string& key, bool v) { child(key).value_ = v; }
    void set(const std::string& key, int v) { child(key).value_ = static_cast<int64_t>(v); }
    void set(const std::string& key, int64_t v) { child(key).value_ = v; }
    void set(const std::string& key, double v) { child(key).value_ = v; }
    void set(const std::string& key, float v) { child(key).value_ = static_cast<double>(v); }
    void set(const std::string& key, const char* v) { child(key).value_ = std::string(v); }
    void set(const std::string& key, std::string v) { child(key).value_ = std::move(v); }
    /// Appends an element to this node used as a list.
    ReportNode& push();
    /// JSON text of the tree.
    std::string to_json(int indent = 2) const;
    bool empty() const { return keys_.empty() && items_.empty() && value_.index() == 0; }

private:
    ReportNode& child(const std::string& key);
    void write(std::string& out, int indent, int depth) const;
    Value value_;
    std::vector<std::string> keys_;  // insertion order
    std::map<std::string, std::unique_ptr<ReportNode>> children_;
    std::vector<std::unique_ptr<ReportNode>> items_;
};

/// Game classes register what they add to the report; called each time a report is written.
class Reporters {
public:
    using Fn = std::function<void(ReportNode&)>;
    /// Returns an id to remove it with (components remove theirs in on_destroy).
    int add(Fn fn);
    void remove(int id);
    void fill(ReportNode& root) const;

private:
    std::vector<std::pair<int, Fn>> fns_;
    int next_ = 1;
};

/// The process's reporters (one game at a time).
Reporters& reporters();

}  // namespace pd
