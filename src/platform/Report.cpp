/*
 * Builds a tree of report values and turns it into JSON text. Callbacks registered with Reporters
 * are run by fill() in order of registration, and all write into the same root; to_json() then
 * walks that tree recursively. A node can hold list items, named children and a plain value at
 * once; write() emits only the first of these it finds, in that order.
 */
#include "platform/Report.h"

#include <cmath>
#include <cstdio>

#include "platform/Utf8.h"

namespace pd {

ReportNode& ReportNode::child(const std::string& key) {
    auto it = children_.find(key);
    if (it != children_.end()) return *it->second;
    // Both containers must grow together: write() looks up each name from keys_ with at(), which
    // throws if the map lacks it. The map sorts its keys, so only keys_ remembers insertion order.
    keys_.push_back(key);
    auto& slot = children_[key];
    slot = std::make_unique<ReportNode>();
    return *slot;
}

ReportNode& ReportNode::operator[](const std::string& key) { return child(key); }

ReportNode& ReportNode::push() {
    // Held by pointer, so references returned earlier stay good when the vector grows.
    items_.push_back(std::make_unique<ReportNode>());
    return *items_.back();
}

namespace {
void escape(std::string& out, const std::string& s) {
    // a report is always valid JSON: whatever bytes a text holds (a damaged save's name), each
    // malformed sequence is written as U+FFFD
    out += '"';
    char32_t cp;
    for (size_t i = 0; i < s.size();) {
        // The loop has no increment of its own, so next() must advance i even on a malformed
        // sequence. After a good read, from to i spans the character's bytes.
        const size_t from = i;
        if (!utf8::next(s, i, cp)) {
            out += utf8::kReplacementText;
            continue;
        }
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (cp < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
                    out += buf;
                } else {
                    out.append(s, from, i - from);
                }
        }
    }
    out += '"';
}
}  // namespace

void ReportNode::write(std::string& out, int indent, int depth) const {
    const std::string pad(static_cast<size_t>(indent * (depth + 1)), ' ');
    const std::string close_pad(static_cast<size_t>(indent * depth), ' ');
    const char* nl = indent ? "\n" : "";
    if (!items_.empty()) {
        out += "[";
        out += nl;
        for (size_t i = 0; i < items_.size(); ++i) {
            out += pad;
            items_[i]->write(out, indent, depth + 1);
            if (i + 1 < items_.size()) out += ",";
            out += nl;
        }
        out += close_pad + "]";
        return;
    }
    if (!keys_.empty()) {
        out += "{";
        out += nl;
        for (size_t i = 0; i < keys_.size(); ++i) {
            out += pad;
            escape(out, keys_[i]);
            out += indent ? ": " : ":";
            children_.at(keys_[i])->write(out, indent, depth + 1);
            if (i + 1 < keys_.size()) out += ",";
            out += nl;
        }
        out += close_pad + "}";
        return;
    }
    // The case numbers follow the order of the alternatives in Value. A node that was never given
    // anything ends here as null.
    switch (value_.index()) {
        case 0: out += "null"; break;
        case 1: out += std::get<bool>(value_) ? "true" : "false"; break;
        case 2: out += std::to_string(std::get<int64_t>(value_)); break;
        case 3: {
            const double d = std::get<double>(value_);
            // JSON has no form for NaN or infinity.
            if (!std::isfinite(d)) {
                out += "null";
            } else {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.6g", d);
                out += buf;
            }
            break;
        }
        case 4: escape(out, std::get<std::string>(value_)); break;
    }
}

std::string ReportNode::to_json(int indent) const {
    std::string out;
    write(out, indent, 0);
    return out;
}

int Reporters::add(Fn fn) {
    // Ids only count up, so a removed id does not come to mean another callback.
    fns_.emplace_back(next_, std::move(fn));
    return next_++;
}

void Reporters::remove(int id) {
    for (auto it = fns_.begin(); it != fns_.end(); ++it)
        if (it->first == id) {
            fns_.erase(it);
            return;
        }
}

void Reporters::fill(ReportNode& root) const {
    // A callback must not add or remove reporters, as that would change the vector being walked.
    for (const auto& [id, fn] : fns_) fn(root);
}

Reporters& reporters() {
    static Reporters r;
    return r;
}

}  // namespace pd
