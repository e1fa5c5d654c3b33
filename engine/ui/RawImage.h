#pragma once
// A UI surface showing a render texture as it is (a video).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RenderTexture;

class RawImage final : public Graphic {
    HALVEX_TYPE(RawImage)
public:
    std::shared_ptr<RenderTexture> texture;
};

}  // namespace engine
