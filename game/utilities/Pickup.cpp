/*
 * Ends a pickup's life in the level while keeping its object.
 */
#include "game/utilities/Pickup.h"

namespace Halvex::v1::Utilities {

void FinishPickup(engine::GameObject& pickup, const Conbact::SFX* sound, engine::Transform* objectCaches) {
    // The sound is an object of its own, so deactivating the pickup does not silence it.
    if (sound)
        engine::Object::Instantiate(sound->gameObject(), pickup.transform()->position(),
                                    engine::Quaternion::identity());
    pickup.SetActive(false);
    if (objectCaches) pickup.transform()->SetParent(objectCaches, true);
}

}  // namespace Halvex::v1::Utilities
