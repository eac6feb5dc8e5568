/*
 * Enters the interface components in the registry, each under the name that stands for it in scene
 * files, so changing a string here cuts off the scenes that use it.
 */
#include "engine/ui/register_ui.h"

#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/rigidbody_2d.h"
#include "engine/ui/slider.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/touch_layout.h"

namespace eng::ui {

void registerUiComponents(Registry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<RectTransform>("RectTransform");
    registry.add<GridLayout>("GridLayout");
    registry.add<Image>("Image");
    registry.add<RawImage>("RawImage");
    // Text and RichText describe the same fields, so the name alone decides whether markup is
    // applied or shown as written.
    registry.add<Text>("Text");
    registry.add<RichText>("RichText");
    registry.add<Button>("Button");
    registry.add<Slider>("Slider");
    registry.add<Rigidbody2D>("Rigidbody2D");
    registry.add<TouchStick>("TouchStick");
    registry.add<TouchLookPad>("TouchLookPad");
    registry.add<TouchButton>("TouchButton");
    registry.add<TouchOnly>("TouchOnly");
    registry.add<TouchControlsLayout>("TouchControlsLayout");
}

}  // namespace eng::ui
