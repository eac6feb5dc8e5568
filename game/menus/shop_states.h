#pragma once
#include <string>

#include "engine/core/describe.h"

namespace rotline {

// A weapon's tile in the shop shows where the player stands with it: its children "Lock"
// (a padlock and the price) until it is bought, "Owned" once it is, "Equipped" (a badge)
// while it is the one equipped; an unbought weapon's picture is dimmed. The tile's name
// is the weapon's number.
class ShopTile : public eng::Component {
public:
    void onFrame() override;

    static void describe(eng::Describe<ShopTile>&) {}
};

// A buy button the player cannot afford greys out and reads "Need $N", N what is missing,
// after `goods` when the page does not say what it buys. Its price is the name of its
// first child, whose text it changes.
class PriceTag : public eng::Component {
public:
    std::string goods;
    eng::Color shortColor{0.3f, 0.3f, 0.31f, 0.95f};

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<PriceTag>& d) {
        d.field("goods", &PriceTag::goods).field("shortColor", &PriceTag::shortColor);
    }

private:
    std::string offer_;  // the label when affordable
    eng::Color color_;
};

}  // namespace rotline
