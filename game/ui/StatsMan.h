#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/ui/Text.h"

// A frame-rate and memory readout, refreshed once per `updateInterval` of real time into one
// reused text buffer. Disabling it takes its text object away with it.
class StatsMan : public engine::Behaviour {
    HALVEX_TYPE(StatsMan)
public:
    static constexpr size_t kCapacity = 200;

    engine::Color tx_Color{1, 1, 1, 1};
    engine::Ref<engine::Text> gui;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    std::string tx;
    float updateInterval = 1.0f;  // seconds
    float lastInterval = 0;       // real time of the last refresh, seconds
    float frames = 0;
    float framesavtick = 0;
    float framesav = 0;
};
