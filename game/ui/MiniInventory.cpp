/*
 * Toggle only flips a flag; Update reads it each frame to pick the icon and the slide's target.
 */
#include "game/ui/MiniInventory.h"

#include "engine/math/Mathf.h"

HALVEX_REGISTER(MiniInventory, engine::Behaviour) {
    HALVEX_FIELDS(open, closeIcon, openIcon, baseImage, minX, maxX, openSpeed, path, t);
    HALVEX_METHODS(Toggle);
}

void MiniInventory::Start() { t = GetComponent<engine::RectTransform>(); }

void MiniInventory::Update() {
    if (baseImage) baseImage->sprite = open ? closeIcon : openIcon;
    if (!t) return;
    float aim = open ? maxX : minX;
    float s = engine::Mathf::Clamp01(openSpeed);
    // With s = 0.25 this gives 0.1875 - 0.03125 = 0.15625, so a gap of 100 shrinks to 84.375.
    float f = 3 * s * s - 2 * s * s * s;
    t->anchoredPosition.x += (aim - t->anchoredPosition.x) * f;
}

void MiniInventory::Toggle() { open = !open; }
