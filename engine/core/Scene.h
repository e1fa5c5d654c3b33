#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
    std::string name;
    bool persistent = false;         // the scene of objects kept across loads
    std::vector<GameObject*> roots;  // in creation order
};

}  // namespace engine
