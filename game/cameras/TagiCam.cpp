/*
 * Each frame measures the hero's distance to two points and eases the camera's local position
 * towards the framing of a near one.
 */
#include "game/cameras/TagiCam.h"

#include "game/managers/GameManager.h"

namespace Halvex::v1::Cameras {

HALVEX_REGISTER(TagiCam, engine::Behaviour) {
    HALVEX_FIELDS(cam, posA, posB, lerpSpeed, pointA, pointB, distanceA, distanceB);
}

void TagiCam::Update() {
    Characters::Player* player = Managers::GameManager::LevelHero();
    if (!player || !cam || !pointA || !pointB) return;
    engine::Vector3 hero = player->transform()->position();
    distanceA = engine::Vector3::Distance(pointA->position(), hero);
    distanceB = engine::Vector3::Distance(pointB->position(), hero);
    // The fraction applies to what is left: at 0.1 a gap of 10 becomes 9, then 8.1.
    if (distanceA < kRadius) cam->SetLocalPosition(engine::Vector3::Lerp(cam->localPosition(), posA, lerpSpeed));
    if (distanceB < kRadius) cam->SetLocalPosition(engine::Vector3::Lerp(cam->localPosition(), posB, lerpSpeed));
}

}  // namespace Halvex::v1::Cameras
