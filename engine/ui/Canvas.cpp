/*
 * Works out how many pixels a canvas unit spans, using the settings of the outermost canvas, and
 * keeps enabled canvases listed with the UI service. A nested canvas hands the question to its
 * root, so its own scale fields have no effect there.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Screen.h"
#include "engine/ui/UIService.h"

namespace engine {

HALVEX_REGISTER(Canvas, Component) {
    HALVEX_FIELDS(uiScaleMode, scaleFactor, referenceResolution, matchWidthOrHeight, sortingOrder, tapSound);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Each canvas found replaces the last, so the walk ends with the outermost one.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

float Canvas::EffectiveScale() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->EffectiveScale();
    float s = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Blending in log space keeps the result between the two ratios and symmetric in them.
        float logW = std::log2(Screen::width() / referenceResolution.x);
        float logH = std::log2(Screen::height() / referenceResolution.y);
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // For a 1600x600 screen, an 800x600 reference and m = 0.5, logW is 1 and logH is 0, giving
        // about 1.41.
        s = std::exp2(logW + (logH - logW) * m);
    }
    // Layout divides by this value, so zero, negative and non-finite scales become 1.
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

Vector2 Canvas::size() const {
    float s = EffectiveScale();
    return {Screen::width() / s, Screen::height() / s};
}

void Canvas::OnEnable() { World::current()->GetService<UIService>().Add(this); }

void Canvas::OnDisable() {
    if (auto* ui = World::current()->FindService<UIService>()) ui->Remove(this);
}

}  // namespace engine
