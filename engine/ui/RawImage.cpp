/*
 * Registers the shown render texture as a field of the component.
 */
#include "engine/ui/RawImage.h"

#include "engine/media/RenderTexture.h"

namespace engine {

HALVEX_REGISTER(RawImage, Graphic) { t.Field("texture", &RawImage::texture); }

}  // namespace engine
