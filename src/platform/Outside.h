#pragma once
// The world outside the game: the device's browser and the application's end.
#include <string>
#include <string_view>

namespace pd {

class Outside {
public:
    virtual ~Outside() = default;

    /// Opens a web address in the device's browser; only http and https addresses are opened,
    /// anything else is refused with a warning.
    void open_url(const std::string& url);
    /// Asks the application to end; the frame loop stops once it sees the request.
    virtual void quit() = 0;

    /// True for an http:// or https:// address with a host and no spaces or control characters.
    static bool is_web_address(std::string_view url);

protected:
    /// Called with addresses that passed is_web_address.
    virtual void open_web_address(const std::string& url) = 0;
};

}  // namespace pd
