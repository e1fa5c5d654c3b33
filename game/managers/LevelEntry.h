#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Halvex::v1::Managers {

// A button target that opens one configured level: it makes that chapter and level the data
// manager's current ones and loads the level's scene.
class LevelEntry : public engine::Behaviour {
    HALVEX_TYPE(LevelEntry)
public:
    std::string chapterName;
    std::string levelName;  // also the scene's name

    // Does nothing (with a line in the debug log) when the data has no such level.
    void Open();
};

}  // namespace Halvex::v1::Managers
