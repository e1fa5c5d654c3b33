#pragma once
// A skip button's target: hides the video object it names.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class Skip : public engine::Behaviour {
    HALVEX_TYPE(Skip)
public:
    engine::Ref<engine::GameObject> video;

    void SkipIt();
};
