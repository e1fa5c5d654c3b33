#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

// A panel that slides out and back: every frame its anchored x closes the same fraction of the
// remaining distance to minX (closed) or maxX (open), so it never quite arrives.
class MiniInventory : public engine::Behaviour {
    HALVEX_TYPE(MiniInventory)
public:
    bool open = false;
    std::shared_ptr<engine::Sprite> closeIcon;  // shown while open
    std::shared_ptr<engine::Sprite> openIcon;
    engine::Ref<engine::Image> baseImage;
    float minX = 0;
    float maxX = 0;
    float openSpeed = 0;  // 0..1, smooth-stepped into the fraction moved per frame

    void Toggle();

protected:
    void Start() override;
    void Update() override;

private:
    std::string path;
    engine::Ref<engine::RectTransform> t;
};
