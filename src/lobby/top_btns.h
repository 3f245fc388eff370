#pragma once
// The top bar of both scenes: hands the run the container its flying coins travel in, starts the
// counters rolling up to the current counts, and opens the settings panel and the golds shop.
#include "core/ExecutionOrder.h"
#include "platform/Object.h"

class top_btns final : public pd::Component {
public:
    static constexpr int execution_order = order::top_btns;
    static inline pd::Ref<top_btns> Instance;

    /// Where the flying coins of a run travel.
    pd::Ref<pd::Object> coinParent;

    void awake() override;
    void start() override;
    void ONCLICK_settings();
    void ONCLICK_goldsShop();
};
