/*
 * Dims groups of pictures in steps and then destroys their object; an opaque first group takes
 * about half a second.
 */
#include "run/Fade.h"

#include "platform/Sprite.h"

pd::Routine fade_out_and_destroy(pd::Object& object, std::vector<FadingPictures> groups) {
    for (;;) {
        if (groups.empty() || groups.front().from.a <= 0) {
            object.destroy();
            co_return;
        }
        for (FadingPictures& group : groups) {
            group.from.a -= 0.2f;
            for (const auto& picture : group.pictures)
                if (picture) picture->color = group.from;
        }
        co_await pd::seconds(0.1f);
    }
}
