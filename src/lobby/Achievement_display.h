#pragma once
// The achievement list: one row per achievement with the lowest reward not yet collected, the
// progress toward it and a collect button. Collecting records the tier and sends a flying coin or
// diamond from the button to the top bar's counter, which pays the reward when it arrives.
#include "core/ExecutionOrder.h"
#include "lobby/AchievementRows.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace pd {
class ScrollRect;
}

class Achievement_display final : public pd::Component {
public:
    static constexpr int execution_order = order::Achievement_display;
    static inline pd::Ref<Achievement_display> Instance;

    /// The list's content; the rows are its children.
    pd::Ref<pd::Object> listParent;
    /// One row, with the children "name", "Button" ("gold", "diamond", "value"), "count" and "Slider".
    pd::Prefab listPrefabs;
    pd::Prefab coinPrefabs;
    pd::Ref<pd::Object> coinParent;
    pd::Prefab diamondPrefabs;
    pd::Ref<pd::Object> diamondParent;
    pd::Ref<pd::ScrollRect> listScrollRect;
    /// Arrival distance of flying tokens in the lobby, in screen pixels.
    float coinDestroyDistance = 0;

    void awake() override;
    void start() override;
    void on_destroy() override;

    /// Throws the rows away and builds them anew from the records.
    void make_list();
    /// Launches a flying coin from the object's place that pays `amount` golds on arrival.
    void pickup_gold(pd::Object& _coin, int amount);
    void pickup_diamond(pd::Object& _diamond, int amount);
    /// Shows the first row.
    void scroll_to_top();

private:
    void make_list_child(Achievement_ID ID);
    void collect(Achievement_ID ID, int tier, pd::Ref<pd::Object> button);
    void launch(const pd::Prefab& prefab, pd::Ref<pd::Object>& parent, pd::Object& from, int amount, bool gold);
};
