/*
 * Registers the colour and hit flag shared by drawn elements as fields.
 */
#include "engine/ui/Graphic.h"

namespace engine {

HALVEX_REGISTER(Graphic, Component) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
