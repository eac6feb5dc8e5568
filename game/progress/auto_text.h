/*
 * Holds the typing pace and the text being typed out on a label.
 */
#pragma once
#include "engine/core/asset_ref.h"
#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace rotline {

// Types its label's text letter by letter.
class AutoText : public eng::Component {
public:
    // Wait after each character: at 0.2, ten characters take about 2 seconds.
    float letterPause = 0.2f;
    eng::SoundRef typeSound1;
    eng::SoundRef typeSound2;
    // Overwritten from the label in onStart, so a value set earlier is lost.
    std::string message;
    eng::Ref<eng::ui::Text> textComp;

    void onStart() override;

    static void describe(eng::Describe<AutoText>& d) {
        d.field("letterPause", &AutoText::letterPause)
            .field("typeSound1", &AutoText::typeSound1)
            .field("typeSound2", &AutoText::typeSound2)
            .field("message", &AutoText::message)
            .field("textComp", &AutoText::textComp);
    }

private:
    eng::Sequence TypeText();
};

}  // namespace rotline
