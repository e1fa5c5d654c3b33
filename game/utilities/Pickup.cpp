/*
 * Retires a taken pickup through Park, with its sound spawned as a separate object so that
 * deactivating the pickup does not silence it.
 */
#include "game/utilities/Pickup.h"

#include "game/utilities/ObjectCaches.h"

namespace Halvex::v1::Utilities {

void FinishPickup(engine::GameObject& pickup, const Conbact::SFX* sound, engine::Transform* objectCaches) {
    if (sound)
        engine::Object::Instantiate(sound->gameObject(), pickup.transform()->position(),
                                    engine::Quaternion::identity());
    Park(pickup, objectCaches);
}

}  // namespace Halvex::v1::Utilities
