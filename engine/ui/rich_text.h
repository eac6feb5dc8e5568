#pragma once
#include <string>
#include <vector>

#include "engine/ui/text.h"

namespace eng::ui {

// Text with inline markup: <b>, <i>, <color=#rrggbb[aa]> or <color=name>, <size=N>,
// each closed by its </tag>. Anything else in angle brackets is shown as written.
class RichText : public Text {
public:
    // The text as shown, without the markup.
    std::string plainText() const;
    // The shown text cut where its style changes.
    std::vector<TextRun> runs() const override;

    static void describe(Describe<RichText>& d) { describeFields(d); }
};

}  // namespace eng::ui
