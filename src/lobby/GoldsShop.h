#pragma once
// The golds shop's labels: how many golds each pack gives and what it costs in diamonds, written
// once before the first frame (the packs do not change while the game runs).
#include <vector>

#include "platform/Object.h"
#include "platform/ui/Graphic.h"

class GoldsShop final : public pd::Component {
public:
    /// Entry i shows the golds of pack i + 1, and its price in diamonds.
    std::vector<pd::Ref<pd::Text>> goldsText, diamondsText;

    void start() override;
};
