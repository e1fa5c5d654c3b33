/*
 * Keeps one number and hands it out through Valid(), so a stored value outside the range is
 * brought in on reading, not on loading.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HALVEX_REGISTER(Slider, Selectable) {
    HALVEX_FIELDS(minValue, maxValue, wholeNumbers);
    t.Field("value", &Slider::value_);
    HALVEX_FIELDS(onValueChanged);
    HALVEX_METHODS(SetValue);
}

float Slider::Valid(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Clamping lets NaN through, since its comparisons are all false, so NaN becomes the lower end
    // first.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Valid(value_); }

void Slider::SetValue(float v) {
    float old = value();
    value_ = Valid(v);
    // Compares with the value as read: with 5 stored in 0 to 1, SetValue(1) stores 1 and notifies
    // nobody.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Valid(v); }

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value() - minValue) / (maxValue - minValue);
}

void Slider::SetValueFromScreen(Vector2 screen) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect();
    float t = r.width > 0 ? std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + (maxValue - minValue) * t);
}

}  // namespace engine
