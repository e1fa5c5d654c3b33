/*
 * The object's name is the scene key, so renaming the object changes which scene loadScene opens.
 */
#include "game/events/TestSim.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"

HALVEX_REGISTER(TestSim, engine::Behaviour) { t.Method("loadScene", &TestSim::loadScene); }

void TestSim::loadScene() {
    engine::Debug::Log(name());
    engine::SceneManager::LoadScene(name());
}
