/*
 * Draws the debug windows with Dear ImGui over the finished frame and takes the input meant for
 * them. Handle passes events to ImGui and says whether the game should be kept from seeing them;
 * Draw then builds all windows anew. The scene tree sets selected_, which the inspector reads, and
 * edits go directly into the live world. Notices are independent of the rest and appear even while
 * the overlay is hidden.
 */
#include "app/debug/Overlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

#include "app/debug/FieldsPanel.h"
#include "app/window/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/QualitySettings.h"
#include "engine/media/RenderSettings.h"

namespace Halvex::App {

// The backends are shut down before the context that holds their state is destroyed.
Overlay::~Overlay() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// On failure ready_ stays false, which turns Handle and Draw into no-ops, so the caller may go on
// without an overlay.
bool Overlay::Init(std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.94f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.glContext()) ||
        !ImGui_ImplOpenGL3_Init(window_.gles() ? "#version 300 es" : "#version 330 core")) {
        error = "the debug overlay could not start";
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

// Returns true when the event was for the overlay and must go no further. While hidden it takes
// nothing, and window events are passed on even when it is visible.
bool Overlay::Handle(const SDL_Event& e) {
    if (!ready_ || !visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // F1 always reaches the game side, which is where the overlay is toggled.
            return io.WantCaptureKeyboard && e.key.keysym.scancode != SDL_SCANCODE_F1;
        case SDL_TEXTINPUT: return io.WantTextInput;
        default: return false;
    }
}

// Draws one object and, if its node is open, its children by recursion. The pointer serves as the
// node's identity, so siblings with the same name stay separate.
void Overlay::Node(engine::GameObject* g) {
    const auto& children = g->transform()->children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing onto ImGui's tree stack even when it reports itself open, which is why
    // TreePop below also requires children.
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (selected_.get() == g) flags |= ImGuiTreeNodeFlags_Selected;
    if (!g->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    bool open = ImGui::TreeNodeEx(g, flags, "%s", g->name.c_str());
    if (!g->activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds the node and leaves the selection as it is.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = g;
    if (open && !children.empty()) {
        for (engine::Transform* c : children) Node(c->gameObject());
        ImGui::TreePop();
    }
}

void Overlay::SceneTree(engine::World& world) {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({300, 420}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) {
        // Either scene may be null and is then skipped.
        for (const engine::Scene* s : {world.persistentScene(), world.activeScene()}) {
            if (!s) continue;
            const char* title = s->persistent ? "kept across loads" : s->name.c_str();
            if (ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen))
                for (engine::GameObject* root : s->roots) Node(root);
        }
    }
    // End is required even when Begin returned false for a collapsed window, unlike TreePop and
    // EndCombo, which belong only to an open node or combo. The other windows here follow the same
    // rule.
    ImGui::End();
}

void Overlay::Inspector() {
    ImGui::SetNextWindowPos({320, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({380, 520}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        // Asked for again on each frame; without an object only the hint is shown.
        engine::GameObject* g = selected_.get();
        if (!g) {
            ImGui::TextDisabled("Pick an object in the scene tree.");
        } else {
            ImGui::Text("%s", g->transform()->Path().c_str());
            bool active = g->activeSelf();
            if (ImGui::Checkbox("active", &active)) g->SetActive(active);
            ImGui::SameLine();
            ImGui::Text("tag %s, layer %d", g->tag.c_str(), g->layer);
            engine::Transform* t = g->transform();
            // The widgets work on copies, and the setters are called only when a value was
            // changed, so merely looking at an object writes nothing to its transform.
            engine::Vector3 p = t->localPosition(), e = t->localEulerAngles(), s = t->localScale();
            if (ImGui::DragFloat3("position", &p.x, 0.05f)) t->SetLocalPosition(p);
            if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t->SetLocalEulerAngles(e);
            if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t->SetLocalScale(s);
            for (const auto& c : g->components()) {
                // The transform is already shown above through its setters.
                if (c.get() == t) continue;
                // Every component's checkbox has the same hidden label, so the component's address
                // is what tells them apart.
                ImGui::PushID(c.get());
                bool enabled = c->enabled();
                if (ImGui::Checkbox("##enabled", &enabled)) c->SetEnabled(enabled);
                ImGui::SameLine();
                if (ImGui::CollapsingHeader(c->type()->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
                    for (const engine::FieldDesc* f : c->type()->AllFields())
                        InspectField(f->name.c_str(), f->access(c.get()), f->type);
                ImGui::PopID();
            }
        }
    }
    ImGui::End();
}

void Overlay::Timing(const FrameStats& frames, const Renderer::Stats& render) {
    // The window is 360 wide, so subtracting 370 leaves a margin of 10: at a width of 1280 it
    // starts at 910. FirstUseEver lets the user move it afterwards, and with no ini file the place
    // is forgotten at exit.
    ImGui::SetNextWindowPos({static_cast<float>(window_.drawableWidth()) - 370, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({360, 300}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame")) {
        const FrameStats::Summary& s = frames.last();
        ImGui::Text("%.1f frames/s, slowest %.2f ms", s.framesPerSecond, s.slowestMs);
        ImGui::Text("simulation %.2f ms, drawing %.2f ms", s.simulationMs, s.drawingMs);
        const int n = static_cast<int>(FrameStats::kHistory), at = static_cast<int>(frames.offset());
        // Both plots share one scale so that their heights can be compared. Starting from 1 ms
        // keeps very short frames from being blown up to full height.
        float top = 1;
        for (int i = 0; i < n; ++i) top = std::max({top, frames.simulation()[i], frames.drawing()[i]});
        // The offset tells ImGui where the oldest entry of the ring is, so the curve runs from old
        // to new.
        ImGui::PlotLines("simulation", frames.simulation().data(), n, at, nullptr, 0, top, {0, 50});
        ImGui::PlotLines("drawing", frames.drawing().data(), n, at, nullptr, 0, top, {0, 50});
        ImGui::Text("%d draw calls, %d of them for %d mesh renderers (%d out of view), %d triangles",
                    render.drawCalls, render.meshDrawCalls, render.meshRenderers, render.culled, render.triangles);
        ImGui::Text("%d particles, %d UI triangles", render.particles, render.uiTriangles);
        std::vector<std::string> names = engine::QualitySettings::names();
        int level = engine::QualitySettings::GetQualityLevel();
        // A level outside the list of names shows a question mark and is not used as an index.
        if (ImGui::BeginCombo("quality",
                              level >= 0 && level < static_cast<int>(names.size()) ? names[level].c_str() : "?")) {
            for (int i = 0; i < static_cast<int>(names.size()); ++i)
                if (ImGui::Selectable(names[i].c_str(), i == level)) engine::QualitySettings::SetQualityLevel(i);
            ImGui::EndCombo();
        }
        ImGui::Checkbox("fog", &engine::RenderSettings::fog);
    }
    ImGui::End();
}

void Overlay::Recording(const engine::World& world) {
    ImGui::SetNextWindowPos({static_cast<float>(window_.drawableWidth()) - 370, 320}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({360, 90}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Recording")) {
        ImGui::Text("frame %lld", static_cast<long long>(world.frameCount()));
        // The button appears only once a callback has been set. An empty path means failure, with
        // the reason in error.
        if (saveRecording && ImGui::Button("Save recording")) {
            std::string error;
            std::string path = saveRecording(error);
            if (path.empty())
                Notice("The recording could not be saved: " + error, true);
            else
                Notice("Recording saved to " + path, false);
        }
    }
    ImGui::End();
}

// A new notice replaces the current one, as there is no queue. Its end is set in real time, so it
// also runs out while the game's clock stands still.
void Overlay::Notice(std::string text, bool error, double seconds) {
    notice_ = std::move(text);
    noticeIsError_ = error;
    noticeUntil_ = static_cast<double>(SDL_GetTicks64()) / 1000.0 + seconds;
}

void Overlay::DrawNotice() {
    if (notice_.empty()) return;
    if (static_cast<double>(SDL_GetTicks64()) / 1000.0 > noticeUntil_) {
        // Clearing the text lets Draw skip its work again while the overlay is hidden.
        notice_.clear();
        return;
    }
    const float width = static_cast<float>(window_.drawableWidth());
    // The pivot of 0.5 centres the window on that point whatever its width. The position is set on
    // every frame, so the notice stays centred as the text or the drawable size changes.
    ImGui::SetNextWindowPos({width * 0.5f, 12}, ImGuiCond_Always, {0.5f, 0});
    ImGui::SetNextWindowSizeConstraints({0, 0}, {width - 24, 400});
    // NoInputs lets clicks pass through to what lies beneath, and NoFocusOnAppearing keeps a new
    // notice from taking the focus from a field being edited.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("##notice", nullptr, flags)) {
        if (noticeIsError_) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.4f, 1.0f));
        ImGui::PushTextWrapPos(width - 48);
        ImGui::TextUnformatted(notice_.c_str());
        ImGui::PopTextWrapPos();
        if (noticeIsError_) ImGui::PopStyleColor();
    }
    ImGui::End();
}

void Overlay::Draw(engine::World& world, const FrameStats& frames, const Renderer::Stats& render) {
    // A pending notice is reason enough to build a frame, though the panels below stay out of it
    // while hidden.
    if (!ready_ || (!visible_ && notice_.empty())) return;
    // Both backends must prepare their part before ImGui::NewFrame, and every window must be built
    // between that call and Render.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (visible_) {
        SceneTree(world);
        Inspector();
        Timing(frames, render);
        Recording(world);
    }
    DrawNotice();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Halvex::App
