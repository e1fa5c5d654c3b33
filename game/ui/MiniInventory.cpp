/*
 * Slides a panel between two anchored x positions and swaps its icon to match. Toggle only flips
 * the flag; Update reads it each frame, so a flip in mid-slide turns the panel round from where it
 * stands.
 */
#include "game/ui/MiniInventory.h"

#include "engine/math/Mathf.h"

HALVEX_REGISTER(MiniInventory, engine::Behaviour) {
    t.Field("open", &MiniInventory::open);
    t.Field("closeIcon", &MiniInventory::closeIcon);
    t.Field("openIcon", &MiniInventory::openIcon);
    t.Field("baseImage", &MiniInventory::baseImage);
    t.Field("minX", &MiniInventory::minX);
    t.Field("maxX", &MiniInventory::maxX);
    t.Field("openSpeed", &MiniInventory::openSpeed);
    t.Field("path", &MiniInventory::path);
    t.Field("t", &MiniInventory::t);
    t.Method("Toggle", &MiniInventory::Toggle);
}

void MiniInventory::Start() { t = GetComponent<engine::RectTransform>(); }

void MiniInventory::Update() {
    if (baseImage) baseImage->sprite = open ? closeIcon : openIcon;
    if (!t) return;
    float aim = open ? maxX : minX;
    float s = engine::Mathf::Clamp01(openSpeed);
    // Smoothstep: a speed of 0.25 moves 0.1875 - 0.03125 = 0.15625 of the gap.
    float f = 3 * s * s - 2 * s * s * s;
    t->anchoredPosition.x += (aim - t->anchoredPosition.x) * f;
}

void MiniInventory::Toggle() { open = !open; }
