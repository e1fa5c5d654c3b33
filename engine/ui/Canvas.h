#pragma once
// The root of a UI: its object covers the screen and everything under it with a RectTransform
// is laid out inside. Layout sizes are in canvas units; a canvas unit is `EffectiveScale()`
// pixels. With ScaleWithScreenSize the canvas behaves as if the screen had the reference
// resolution, matching its width (matchWidthOrHeight 0), its height (1) or a blend of the two.
// Canvases with a higher sortingOrder are drawn (and take pointer hits) over lower ones.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class AudioClip;

class Canvas final : public Component {
    HALVEX_TYPE(Canvas)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;                  // pixels per unit with ConstantPixelSize
    Vector2 referenceResolution{800, 600};  // with ScaleWithScreenSize
    float matchWidthOrHeight = 0;           // 0..1
    int sortingOrder = 0;
    // Heard on every click of a button under this canvas, through this canvas's own sound source
    // (so the settings' sound switch silences it with the rest).
    std::shared_ptr<AudioClip> tapSound;

    // Pixels per canvas unit; a nested canvas uses its root's.
    float EffectiveScale() const;
    // The screen in canvas units.
    Vector2 size() const;
    // No canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

HALVEX_ENUM(engine::Canvas::ScaleMode, "Canvas.ScaleMode", ConstantPixelSize, ScaleWithScreenSize)
