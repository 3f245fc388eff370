#pragma once
#include <string>

#include "platform/Outside.h"

namespace pd {

/// The device's browser through SDL; quit pushes SDL_QUIT onto the event queue.
class SdlOutside final : public Outside {
public:
    void quit() override;

protected:
    void open_web_address(const std::string& url) override;
};

}  // namespace pd
