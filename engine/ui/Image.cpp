#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Sprite.h"

namespace engine {
namespace {
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

HALVEX_REGISTER(Image, Graphic) {
    HALVEX_FIELDS(sprite, imageType, fillMethod);
    t.Field("fillAmount", &Image::fillAmount_);
    HALVEX_FIELDS(fillOrigin, fillClockwise, preserveAspect);
}

// Scene data may hold any number; reading clamps it as setting does.
float Image::fillAmount() const { return Clamp01(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

}  // namespace engine
