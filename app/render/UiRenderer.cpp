/*
 * Draws the UI as one batch of triangles per frame. Draw first works out which widget is hovered,
 * pressed or focused, then sends each canvas through Visit, which lays out an object, hands its
 * pixel rectangle to DrawGraphics and recurses into the children. Everything lands in batch_ in
 * visiting order, so later additions cover earlier ones, and a single OpenGL pass sends it out.
 * Layout stays in canvas units until Visit multiplies by the canvas scale. Init must run before
 * Draw, which uses the stored program and textures without checking them.
 */
#include "app/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "app/render/Font.h"
#include "app/render/GlProgram.h"
#include "app/render/TextLayout.h"
#include "app/render/TextureCache.h"
#include "app/render/UiGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIService.h"

namespace Halvex::App {
namespace {

using engine::Color;
using engine::Rect;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The button or toggle that handles a press at `g`, as the UI service finds it.
engine::Selectable* Handler(engine::GameObject* g) {
    for (engine::Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
        engine::GameObject* o = t->gameObject();
        if (auto* b = o->GetComponent<engine::Button>(); b && b->isActiveAndEnabled()) return b;
        if (auto* s = o->GetComponent<engine::Toggle>(); s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

}  // namespace

// Keeps pointers only, so all three arguments must outlive the renderer. The font may be null;
// texts are then skipped.
void UiRenderer::Init(const GlProgram& program, const Font* font, TextureCache& textures) {
    program_ = &program;
    font_ = font;
    textures_ = &textures;
    batch_.Init();
}

void UiRenderer::DrawStateMarks(engine::GameObject* g, const Rect& px, ButtonLook look) {
    const unsigned white = textures_->white();
    if (auto* toggle = g->GetComponent<engine::Toggle>(); toggle && toggle->isActiveAndEnabled()) {
        // A box at the right end of the toggle, filled while it is on.
        float side = std::min(px.height * 0.6f, 40.0f), inset = (px.height - side) * 0.5f;
        // For a toggle 200 wide and 50 high at x = 0, side is 30 and inset 10, so the box spans x
        // 160 to 190. Above a height of about 67 the side stays at 40.
        Rect box{px.xMax() - inset - side, px.y + inset, side, side};
        batch_.Add(RectTriangles(box), ButtonTint({0.1f, 0.12f, 0.16f, 0.9f}, look), white, QuadBatch::Mode::Picture);
        if (toggle->isOn()) {
            float m = side * 0.22f;
            batch_.Add(RectTriangles({box.x + m, box.y + m, side - 2 * m, side - 2 * m}),
                       ButtonTint({0.45f, 0.85f, 0.45f, 1}, look), white, QuadBatch::Mode::Picture);
        }
        triangles_ += toggle->isOn() ? 4 : 2;
    }
    if (auto* slider = g->GetComponent<engine::Slider>(); slider && slider->isActiveAndEnabled()) {
        // The filled part of the track and a handle at the value.
        const ButtonLook sliderLook = slider->interactable ? ButtonLook::Normal : ButtonLook::Disabled;
        float t = slider->normalizedValue(), handle = std::max(px.height * 0.5f, 8.0f);
        Rect fill{px.x, px.y + px.height * 0.3f, px.width * t, px.height * 0.4f};
        // The knob is centred on the value: 200 wide, 20 high and t = 0.25 gives a fill of 50 and
        // a knob from 45 to 55. At either end half of it hangs outside the rectangle.
        Rect knob{px.x + px.width * t - handle * 0.5f, px.y, handle, px.height};
        batch_.Add(RectTriangles(fill), ButtonTint({0.35f, 0.6f, 0.95f, 0.9f}, sliderLook), white,
                   QuadBatch::Mode::Picture);
        batch_.Add(RectTriangles(knob), ButtonTint({0.92f, 0.94f, 0.97f, 1}, sliderLook), white,
                   QuadBatch::Mode::Picture);
        triangles_ += 4;
    }
}

// A gold frame just outside the focused widget, thick enough to read on any button colour.
void UiRenderer::DrawFocusFrame(const Rect& px) {
    const float t = std::max(3.0f, std::min(px.width, px.height) * 0.06f);
    const Color gold{1.0f, 0.8f, 0.2f, 1.0f};
    // The bottom and top strips include the corners, while the side strips span only the widget's
    // height, so the four meet without overlapping.
    const Rect sides[] = {{px.x - t, px.y - t, px.width + 2 * t, t},
                          {px.x - t, px.yMax(), px.width + 2 * t, t},
                          {px.x - t, px.y, t, px.height},
                          {px.xMax(), px.y, t, px.height}};
    for (const Rect& r : sides) batch_.Add(RectTriangles(r), gold, textures_->white(), QuadBatch::Mode::Picture);
    triangles_ += 8;
}

void UiRenderer::DrawGraphics(engine::GameObject* g, const Rect& px, float pixelsPerUnit) {
    engine::Selectable* selectable = nullptr;
    if (auto* b = g->GetComponent<engine::Button>(); b && b->isActiveAndEnabled())
        selectable = b;
    else if (auto* t = g->GetComponent<engine::Toggle>(); t && t->isActiveAndEnabled())
        selectable = t;
    ButtonLook look = ButtonLook::Normal;
    if (selectable) {
        // Disabled wins over everything, and the pointer wins over focus. Pressed shows only while
        // the pointer is still on the widget where the press began; dragging off it drops the
        // look, and returning with the button held brings it back.
        if (!selectable->interactable)
            look = ButtonLook::Disabled;
        else if (hovered_ == selectable)
            look = pressed_.get() == selectable ? ButtonLook::Pressed : ButtonLook::Hovered;
        else if (focused_ == selectable)
            look = ButtonLook::Hovered;
    }
    for (const auto& c : g->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<engine::Image*>(c.get())) {
            TextureCache::Picture pic{textures_->white(), 1};
            Color color = image->color;
            if (image->sprite) {
                pic = textures_->SpritePicture(*image->sprite);
                color = Multiply(color, image->sprite->color);
            }
            Rect area = image->preserveAspect && image->sprite ? FitAspect(px, pic.aspect) : px;
            std::vector<UiPoint> tris;
            // Filled is tested first and needs no sprite. Slicing needs a sprite with a real
            // picture behind it; with the white texture the image falls through to a plain
            // rectangle.
            if (image->imageType == engine::Image::Type::Filled) {
                tris = FillTriangles(area, image->fillMethod, image->fillOrigin, image->fillClockwise,
                                     image->fillAmount());
            } else if (image->imageType == engine::Image::Type::Sliced && image->sprite &&
                       pic.texture != textures_->white()) {
                const engine::Vector4 b = image->sprite->border;
                // Converts the border from sprite pixels to screen pixels. With a border of 12 on
                // a picture 48 wide, a canvas scale of 2 and a sprite pixelsPerUnit of 1, the edge
                // is 24 pixels on screen and 12 / 48 = 0.25 in texture coordinates.
                const float k = pixelsPerUnit / image->sprite->pixelsPerUnit;
                const float w = static_cast<float>(pic.width), h = static_cast<float>(pic.height);
                tris = SlicedTriangles(area, {b.x * k, b.y * k, b.z * k, b.w * k},
                                       {b.x / w, b.y / h, b.z / w, b.w / h});
            } else {
                tris = RectTriangles(area);
            }
            triangles_ += tris.size() / 3;
            batch_.Add(tris, ButtonTint(color, look), pic.texture, QuadBatch::Mode::Picture);
        } else if (auto* raw = dynamic_cast<engine::RawImage*>(c.get())) {
            TextureCache::Picture pic = textures_->RenderTexturePicture(raw->texture);
            triangles_ += 2;
            batch_.Add(RectTriangles(px), ButtonTint(raw->color, look), pic.texture, QuadBatch::Mode::Picture);
        } else if (auto* text = dynamic_cast<engine::Text*>(c.get())) {
            if (!font_ || text->text.empty()) continue;
            TextBox box{px, text->alignment, static_cast<float>(text->fontSize) * pixelsPerUnit, true};
            for (const PlacedGlyph& q : LayoutText(text->Runs(), *font_, box)) {
                const engine::Vector3 corners[4] = {{q.x0, q.y0, 0}, {q.x1, q.y0, 0}, {q.x1, q.y1, 0}, {q.x0, q.y1, 0}};
                // Glyph quads name no texture of their own; the font texture is given to
                // batch_.Draw at the end.
                batch_.AddQuad(corners, q.u0, q.v0, q.u1, q.v1, ButtonTint(q.color, look), 0, QuadBatch::Mode::Text);
                triangles_ += 2;
            }
        }
    }
    // Marks and frame come after the object's own graphics so that they lie on top of them.
    // Children are visited later and can still cover both.
    DrawStateMarks(g, px, look);
    if (focused_ && g == focused_->gameObject()) DrawFocusFrame(px);
}

void UiRenderer::Visit(engine::GameObject* g, const Rect& area, bool isRoot, float scale, engine::Vector2 shift) {
    // An inactive object hides its whole subtree, since the recursion stops here.
    if (!g->activeInHierarchy()) return;
    auto* rt = g->GetComponent<engine::RectTransform>();
    // A canvas root fills the area it is given, whatever its RectTransform says. An object without
    // a RectTransform draws nothing but passes its parent's area on to its children.
    Rect r = isRoot || !rt ? area : rt->PlaceIn(area);
    // Shifting after placement carries the whole subtree along, because the children are laid out
    // inside the moved rectangle.
    r.x += shift.x;
    r.y += shift.y;
    if (rt) DrawGraphics(g, {r.x * scale, r.y * scale, r.width * scale, r.height * scale}, scale);
    // The knob: the joystick's first child, moved by the stick's direction.
    engine::Vector2 knob;
    // In canvas units: a 200 x 160 joystick with handleRange 1 pushed fully right moves its knob
    // by 80.
    if (auto* stick = g->GetComponent<engine::Joystick>(); stick && stick->isActiveAndEnabled())
        knob = stick->Direction() * (std::min(r.width, r.height) * 0.5f * stick->handleRange);
    const auto& children = g->transform()->children();
    for (size_t i = 0; i < children.size(); ++i)
        Visit(children[i]->gameObject(), r, false, scale, i == 0 ? knob : engine::Vector2{});
}

int UiRenderer::Draw(engine::World& world, int width, int height) {
    batch_.Clear();
    triangles_ = 0;
    auto* ui = world.FindService<engine::UIService>();
    if (!ui) return 0;

    engine::Vector3 m = engine::Input::mousePosition();
    // Hover must be resolved before the press, which latches the widget under the pointer on the
    // frame the button goes down. hovered_ and focused_ are looked up afresh here, while pressed_
    // lives across frames and is therefore a Ref.
    hovered_ = Handler(ui->Raycast({m.x, m.y}));
    focused_ = ui->focus().current();
    if (engine::Input::GetMouseButtonDown(0)) pressed_ = hovered_;
    if (!engine::Input::GetMouseButton(0)) pressed_ = nullptr;

    for (engine::Canvas* c : ui->DrawOrder()) {
        engine::Vector2 size = c->size();
        Visit(c->gameObject(), Rect{0, 0, size.x, size.y}, true, c->EffectiveScale(), {});
    }
    // With nothing to draw, the OpenGL state is left untouched.
    if (batch_.empty()) return 0;

    // Column by column, maps pixels with the origin at the bottom left to clip space: at width
    // 1280, x = 640 becomes 640 * 2 / 1280 - 1 = 0.
    const float ortho[16] = {2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glViewport(0, 0, width, height);
    // Without this the scene's depth could hide the UI; batch order alone decides what is on top.
    // Culling is off so that the winding of the triangles does not matter.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    glUniformMatrix4fv(program_->Uniform("uTransform"), 1, GL_FALSE, ortho);
    int calls = batch_.Draw(textures_->font());
    // Only blending is reset. Depth testing and culling stay off, so whatever draws next must
    // enable them if it needs them.
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace Halvex::App
