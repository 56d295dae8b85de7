/*
 * Plain data that layout code reads while measuring a child. Any negative number counts as unset
 * there, while 0 is a real request.
 */
#pragma once
// Sizes a layout group asks of a child; -1 leaves a value to the child's content.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class LayoutElement : public Component {
public:
    // Leaves the object out of both measuring and placing, so the group neither reserves room for
    // it nor moves it.
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    static void Reflect(TypeBuilder<LayoutElement>& t) {
        t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
            .Field("minWidth", &LayoutElement::minWidth)
            .Field("minHeight", &LayoutElement::minHeight)
            .Field("preferredWidth", &LayoutElement::preferredWidth)
            .Field("preferredHeight", &LayoutElement::preferredHeight)
            .Field("flexibleWidth", &LayoutElement::flexibleWidth)
            .Field("flexibleHeight", &LayoutElement::flexibleHeight);
    }
};

}  // namespace engine
