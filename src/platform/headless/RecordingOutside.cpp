/*
 * Stores requested addresses and counts quit requests, both until clear() forgets them.
 */
#include "platform/headless/RecordingOutside.h"

namespace pd {

void RecordingOutside::open_web_address(const std::string& url) { opened_.push_back(url); }

void RecordingOutside::quit() { ++quit_requests_; }

void RecordingOutside::clear() {
    opened_.clear();
    quit_requests_ = 0;
}

}  // namespace pd
