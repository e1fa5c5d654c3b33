#pragma once
// Draws the UI canvases over the scene, laid out as the engine lays them out (RectTransform,
// Canvas scaling), in the order the UI takes pointer hits: canvases by sortingOrder, parents
// before children. Images show their sprite (or plain colour) and fill amount, a sliced image
// keeping its sprite's border unstretched; raw images their render texture, texts their
// rich-text runs; a button or toggle tints its own graphic when
// hovered, pressed or not interactable; a joystick's first child (its knob) follows the stick.
// Toggles and sliders name no graphics of their own, so their state is drawn over them: a box
// at a toggle's right end, filled while on, and a slider's filled track with a handle.
#include <vector>

#include "app/render/QuadBatch.h"
#include "app/render/UiGeometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {
class GameObject;
class Selectable;
class World;
}  // namespace engine

namespace Halvex::App {

class Font;
class GlProgram;
class TextureCache;

class UiRenderer {
public:
    void Init(const GlProgram& program, const Font* font, TextureCache& textures);
    // Draws into the bound framebuffer of width x height pixels; returns the draw calls made.
    int Draw(engine::World& world, int width, int height);
    size_t triangles() const { return triangles_; }

private:
    void Visit(engine::GameObject* g, const engine::Rect& area, bool isRoot, float scale, engine::Vector2 shift);
    void DrawGraphics(engine::GameObject* g, const engine::Rect& pixels, float pixelsPerUnit);
    void DrawStateMarks(engine::GameObject* g, const engine::Rect& pixels, ButtonLook look);
    void DrawFocusFrame(const engine::Rect& pixels);

    const GlProgram* program_ = nullptr;
    const Font* font_ = nullptr;
    TextureCache* textures_ = nullptr;
    QuadBatch batch_;
    engine::Ref<engine::Selectable> pressed_;
    engine::Selectable* hovered_ = nullptr;
    engine::Selectable* focused_ = nullptr;  // the keyboard and controller focus
    size_t triangles_ = 0;
};

}  // namespace Halvex::App
