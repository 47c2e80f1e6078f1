/*
 * Hands the concrete UI component classes to the shared component registry in one call.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterUiTypes() {
    ComponentRegistry& r = ComponentRegistry::Get();
    // Graphic and Selectable aren't listed: classes such as Image and Toggle bring in their fields
    // through Inherit. A new concrete component needs its own line here.
    r.Register<RectTransform>();
    r.Register<Canvas>();
    r.Register<CanvasGroup>();
    r.Register<Image>();
    r.Register<Text>();
    r.Register<Button>();
    r.Register<Toggle>();
    r.Register<Slider>();
    r.Register<EventTrigger>();
    r.Register<GridLayoutGroup>();
}

}  // namespace eng
