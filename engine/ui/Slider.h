#pragma once
// A value between minValue and maxValue chosen by dragging along the slider (left to right).
// Values are clamped to the range, and rounded to whole numbers with wholeNumbers; a change
// runs onValueChanged with the new value.
#include "engine/math/Vector.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider final : public Selectable {
    HALVEX_TYPE(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    // The stored value brought into the range (scene data may hold any number).
    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    // The value under a screen point, from the slider's rectangle (pointer drags).
    void SetValueFromScreen(Vector2 screen);

private:
    float Valid(float v) const;
    float value_ = 0;
};

}  // namespace engine
