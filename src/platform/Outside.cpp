/*
 * Checks that an address is a plausible http or https one before handing it to the platform's
 * open_web_address, and logs both outcomes.
 */
#include "platform/Outside.h"

#include <cctype>

#include "platform/Log.h"

namespace pd {
namespace {

// The prefix must be given in lower case, since only the text is lowered.
bool starts_with_no_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

void Outside::open_url(const std::string& url) {
    if (!is_web_address(url)) {
        // The addresses come from a data file: a typo there must not launch some other handler.
        log::warning("outside: refused to open \"" + url + "\", not an http(s) address");
        return;
    }
    log::info("outside: open " + url);
    open_web_address(url);
}

bool Outside::is_web_address(std::string_view url) {
    size_t host_start = 0;
    if (starts_with_no_case(url, "https://"))
        host_start = 8;
    else if (starts_with_no_case(url, "http://"))
        host_start = 7;
    else
        return false;
    // The cast keeps bytes from 0x80 up out of the control range where char is signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    const std::string_view rest = url.substr(host_start);
    const size_t host_end = rest.find_first_of("/?#");
    return (host_end == std::string_view::npos ? rest.size() : host_end) > 0;
}

}  // namespace pd
