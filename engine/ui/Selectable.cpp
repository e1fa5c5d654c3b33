#include "engine/ui/Selectable.h"

namespace engine {

HALVEX_REGISTER(Selectable, Component) { t.Field("interactable", &Selectable::interactable); }

}  // namespace engine
