/*
 * Fills a component registry with the interface's component types, each added under a fixed string
 * name.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// The names are plain strings, independent of the C++ types: renaming a class leaves its document
// name alone, while changing a string changes the name documents must use. A new interface
// component needs its own line here to be registered by this function.
void RegisterUiTypes(ComponentRegistry& registry) {
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasScaler>("CanvasScaler");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Image>("Image");
    registry.Add<RawImage>("RawImage");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<Toggle>("Toggle");
    // Some types, such as ToggleGroup, Mask and ContentSizeFitter, have no include named after
    // them above; they come in through the headers listed there.
    registry.Add<ToggleGroup>("ToggleGroup");
    registry.Add<Slider>("Slider");
    registry.Add<Dropdown>("Dropdown");
    registry.Add<InputField>("InputField");
    registry.Add<ScrollRect>("ScrollRect");
    registry.Add<RectMask2D>("RectMask2D");
    registry.Add<Mask>("Mask");
    registry.Add<ListView>("ListView");
    registry.Add<ListViewItem>("ListViewItem");
    registry.Add<LayoutElement>("LayoutElement");
    registry.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Add<GridLayoutGroup>("GridLayoutGroup");
    registry.Add<ContentSizeFitter>("ContentSizeFitter");
}

}  // namespace engine
