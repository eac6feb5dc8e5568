/*
 * Takes the label's text at start, blanks the label and adds the characters back one at a time
 * from a sequence.
 */
#include "game/progress/auto_text.h"

namespace rotline {

void AutoText::onStart() {
    textComp = object().getComponent<eng::ui::Text>();
    message = textComp->text;
    textComp->text.clear();
    startSequence(TypeText());
}

eng::Sequence AutoText::TypeText() {
    // A local copy keeps the loop valid if message changes during a wait.
    const std::string letters = message;
    for (char letter : letters) {
        textComp->text += letter;
        if (typeSound1 && typeSound2) co_await eng::nextFrame();
        co_await eng::wait(letterPause);
    }
}

}  // namespace rotline
