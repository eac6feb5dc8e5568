#pragma once
#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace rotline {

// The settings entry for the simpler gun's reload key: a tap waits for the next key,
// which is stored at once; Escape leaves the key as it was.
class ReloadKeyButton : public eng::Component {
public:
    eng::Ref<eng::ui::Text> label;
    bool listening = false;

    void onEnable() override;
    void onFrame() override;
    void Listen();

    static void describe(eng::Describe<ReloadKeyButton>& d) {
        d.field("label", &ReloadKeyButton::label)
            .field("listening", &ReloadKeyButton::listening)
            .op("Listen", &ReloadKeyButton::Listen);
    }

private:
    void showKey();
};

}  // namespace rotline
