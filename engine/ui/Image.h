#pragma once
// A UI picture. Filled images show the fraction `fillAmount` (0..1) of the picture, revealed
// as `fillMethod` says (health bars, cooldown dials).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image final : public Graphic {
    HALVEX_TYPE(Image)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type imageType = Type::Simple;  // "type" names the component in scene data
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // edge or corner the fill grows from, numbered as in the fill method (0: bottom or left)
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const;
    // Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine

HALVEX_ENUM(engine::Image::Type, "Image.Type", Simple, Sliced, Tiled, Filled)
HALVEX_ENUM(engine::Image::FillMethod, "Image.FillMethod", Horizontal, Vertical, Radial90, Radial180, Radial360)
