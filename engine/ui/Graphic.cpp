/*
 * Registers the colour and raycast flag shared by drawn elements.
 */
#include "engine/ui/Graphic.h"

namespace engine {

HALVEX_REGISTER(Graphic, Component) { HALVEX_FIELDS(color, raycastTarget); }

}  // namespace engine
