#pragma once
// Base of the UI elements that are drawn (texts, images, raw images). A graphic with
// raycastTarget takes pointer hits inside its RectTransform; the hit then goes to the first
// button, toggle, slider or joystick at or above it.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Graphic : public Component {
    HALVEX_TYPE(Graphic)
public:
    Color color;
    bool raycastTarget = true;

protected:
    Graphic() = default;
};

}  // namespace engine
