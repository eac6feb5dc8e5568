/*
 * Feeds marked-up strings to RichText and compares what plainText() gives back, printing the
 * markup of a failing case.
 */
#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"

TEST(UiRichText, ShowsTextWithoutBalancedMarkupAndKeepsTheRestAsWritten) {
    // Each pair holds the markup and the text expected from it. A closing tag pairs with an open
    // one of the same name: in the "once, twice" case the first closing b uses up the opening one,
    // so the lone i and the second closing b stay as ordinary text. A known tag whose value is
    // malformed stays too.
    const std::pair<const char*, const char*> cases[] = {
        {"plain words", "plain words"},
        {"<b>bold</b> and <i>slanted</i>", "bold and slanted"},
        {"<color=#ff0000>red</color> <color=#00ff0080>see-through</color>", "red see-through"},
        {"<color=yellow>named</color>", "named"},
        {"<size=40>big</size>", "big"},
        {"<b><color=#00ff00>KILLS</color>: <size=30>12</size></b>", "KILLS: 12"},
        {"<u>unknown</u>", "<u>unknown</u>"},
        {"<b>never closed", "<b>never closed"},
        {"closed only</i>", "closed only</i>"},
        {"<b>crossed</i>", "<b>crossed</i>"},
        {"<b>outer <i>inner left open</b>", "outer <i>inner left open"},
        {"<b>once<i>, </b>twice</b>", "once<i>, twice</b>"},
        {"<color=#12345>short hex</color>", "<color=#12345>short hex</color>"},
        {"<color=>empty</color>", "<color=>empty</color>"},
        {"<size=big>words</size>", "<size=big>words</size>"},
        {"<b=1>value on b</b>", "<b=1>value on b</b>"},
        {"3 < 4 and 5 > 2", "3 < 4 and 5 > 2"},
        {"<<b>x</b>>", "<x>"},
        {"trailing <", "trailing <"},
    };
    for (const auto& [markup, shown] : cases) {
        eng::ui::RichText text;
        text.text = markup;
        EXPECT_EQ(text.plainText(), shown) << markup;
    }
}
