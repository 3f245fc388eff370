// The number format and the capitalisation of the dog's name.
#include <gtest/gtest.h>

#include "core/Functions.h"
#include "platform/Input.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace {

// Runs two pure text helpers over tables of input and expected output, then asks a small world
// whether a touch rests on a control. Each table row prints its input when it fails, so a broken
// case can be told from its neighbours. The touch test advances the world one frame between an
// input event and the question about it.
TEST(Functions, ChangeDisplayNumGroupsDigitsInThrees) {
    struct Case {
        long long value;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {45, "45"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {5'000'000'000LL, "5,000,000,000"},
        {-1, "-1"},
        {-1000, "-1,000"},
        {-123456, "-123,456"},
        {9'223'372'036'854'775'807LL, "9,223,372,036,854,775,807"},
        {-9'223'372'036'854'775'807LL - 1, "-9,223,372,036,854,775,808"},
    };
    // The minus sign takes no part in the grouping, so -123456 gives -123,456 and not -,123,456.
    // The lowest 64-bit value has no positive counterpart, so a formatter that negates first would
    // overflow on the last row.
    for (const Case& c : cases) EXPECT_EQ(Functions::change_display_num(c.value), c.shown) << c.value;
}

TEST(Functions, UpperFirstCapitalisesTheFirstLetterOnly) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"sophia", "Sophia"},
        {"SOPHIA", "Sophia"},
        {"mAX", "Max"},
        {"a", "A"},
        {"\xEB\xB3\xB4\xEB\xA6\xAC", "\xEB\xB3\xB4\xEB\xA6\xAC"},  // a Korean name stands as typed
        {"\xC3\xA9LODIE", "\xC3\x89lodie"},                        // éLODIE: Élodie
        {"rEX", "Rex"},
        {"\xD0\xB1\xD0\x9E\xD0\xA0\xD0\x98\xD0\xA1", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81"},  // бОРИС: Борис
        {"\xEB\xB3\xB4RI", "\xEB\xB3\xB4ri"},  // Hangul first: no case, the rest lower
        {"a\xFF"
         "b",
         "A\xEF\xBF\xBD"
         "b"},  // a stray byte shows as U+FFFD
    };
    // The stray-byte row splits its literals because "\xFFb" would be read as one longer hex
    // escape.
    for (const Case& c : cases) EXPECT_EQ(Functions::UpperFirst(c.typed), c.shown) << c.typed;
}

TEST(Functions, PointerOverControlFollowsTheTouch) {
    pd::World world;
    pd::Object& canvas = pd::ui::make_canvas(world, "Canvas");
    pd::ui::make_button(canvas, "button", "", "", pd::Anchor::TopLeft, {100, 100}, {200, 200});
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(Functions::IsPointerOverControl(world));
    world.input().touch_down(1, {150, 150});
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(Functions::IsPointerOverControl(world));
    world.input().touch_up(1, {150, 150});
    world.step(1.0f / 60.0f);
    // Two frames pass after the release, so the second touch, with a new id and far from the
    // button, starts with nothing held.
    world.step(1.0f / 60.0f);
    world.input().touch_down(2, {1500, 900});
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(Functions::IsPointerOverControl(world));
}

}  // namespace
