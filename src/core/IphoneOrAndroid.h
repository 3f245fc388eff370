#pragma once
// Hides objects meant for the other phone platform; the game is built for Android phones.
#include "platform/Object.h"

enum class objectForDevice { Android_on = 0, Iphone_on = 1 };

class IphoneOrAndroid final : public pd::Component {
public:
    objectForDevice thisObjectForDevice = objectForDevice::Android_on;
    void start() override {
        if (thisObjectForDevice == objectForDevice::Iphone_on) object().set_active(false);
    }
};
