#pragma once
#include <string>
#include <vector>

#include "platform/Outside.h"

namespace pd {

/// Opens nothing: remembers what was asked (tests, automation, headless runs).
class RecordingOutside final : public Outside {
public:
    void quit() override;

    /// Addresses opened so far, oldest first.
    const std::vector<std::string>& opened() const { return opened_; }
    bool quit_requested() const { return quit_requests_ > 0; }
    int quit_requests() const { return quit_requests_; }
    void clear();

protected:
    void open_web_address(const std::string& url) override;

private:
    std::vector<std::string> opened_;
    int quit_requests_ = 0;
};

}  // namespace pd
