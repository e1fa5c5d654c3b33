/*
 * Draws one ImGui editor for a value described by a TypeDesc, choosing the widget by the type's
 * kind. InspectField and Record call each other, so nested records, shared records and lists
 * unfold to whatever depth the user opens. Edits are written straight to the memory behind the
 * pointer or through the type's own setters, so they take effect at once. References and assets
 * are shown as text only.
 */
#include "app/debug/FieldsPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cstdint>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Halvex::App {
namespace {

using engine::FieldKind;

// Game objects and components are named by their path in the hierarchy, components with their type
// added; other objects give a question mark.
std::string RefName(engine::Object* o) {
    if (!o) return "none";
    if (auto* g = dynamic_cast<engine::GameObject*>(o)) return g->transform()->Path();
    if (auto* c = dynamic_cast<engine::Component*>(o)) return c->transform()->Path() + " (" + c->type()->name + ")";
    return "?";
}

void Record(const char* label, void* value, const engine::TypeDesc* type) {
    // A closed node returns here without visiting its fields, so records that lead back to
    // themselves go only as deep as they are opened.
    if (!ImGui::TreeNode(label, "%s (%s)", label, type->name.c_str())) return;
    for (const engine::FieldDesc* f : type->AllFields()) InspectField(f->name.c_str(), f->access(value), f->type);
    ImGui::TreePop();
}

}  // namespace

void InspectField(const char* label, void* value, const engine::TypeDesc* type) {
    // The address keeps equal labels apart, such as element 0 of two lists. Each case must leave
    // by break, never by return, so that PopID is reached.
    ImGui::PushID(value);
    switch (type->kind) {
        case FieldKind::Bool: ImGui::Checkbox(label, static_cast<bool*>(value)); break;
        case FieldKind::Int: ImGui::DragInt(label, static_cast<int*>(value)); break;
        case FieldKind::Long: ImGui::DragScalar(label, ImGuiDataType_S64, value); break;
        case FieldKind::Float: ImGui::DragFloat(label, static_cast<float*>(value), 0.05f); break;
        case FieldKind::Double: ImGui::DragScalar(label, ImGuiDataType_Double, value, 0.05f); break;
        case FieldKind::String: ImGui::InputText(label, static_cast<std::string*>(value)); break;
        case FieldKind::Enum: {
            int current = type->getEnum(value);
            const char* name = type->EnumName(current);
            // A value that matches no member is shown as its number. The temporary string lives
            // until the whole condition has been evaluated, long enough for BeginCombo.
            if (ImGui::BeginCombo(label, name ? name : std::to_string(current).c_str())) {
                for (const engine::EnumMember& m : type->enumMembers)
                    if (ImGui::Selectable(m.name, m.value == current)) type->setEnum(value, m.value);
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::Vector2: ImGui::DragFloat2(label, static_cast<float*>(value), 0.05f); break;
        // The vector and colour cases treat the value as consecutive floats, so those types must
        // keep their components side by side and in order.
        case FieldKind::Vector3: ImGui::DragFloat3(label, static_cast<float*>(value), 0.05f); break;
        case FieldKind::Vector4: ImGui::DragFloat4(label, static_cast<float*>(value), 0.05f); break;
        case FieldKind::Quaternion: {
            auto* q = static_cast<engine::Quaternion*>(value);
            // Edited as Euler angles on a copy and written back only on a change; converting on
            // every frame could alter a rotation nobody touched.
            engine::Vector3 e = q->eulerAngles();
            if (ImGui::DragFloat3(label, &e.x, 0.5f)) *q = engine::Quaternion::Euler(e);
            break;
        }
        case FieldKind::Color: ImGui::ColorEdit4(label, static_cast<float*>(value)); break;
        case FieldKind::ObjectRef: ImGui::LabelText(label, "%s", RefName(type->getRef(value)).c_str()); break;
        case FieldKind::Asset: {
            // The local pointer holds the asset while its path is being drawn.
            std::shared_ptr<engine::Asset> a = type->getAsset(value);
            ImGui::LabelText(label, "%s",
                             a ? (a->assetPath.empty() ? "(made in code)" : a->assetPath.c_str()) : "none");
            break;
        }
        case FieldKind::Record: Record(label, value, type); break;
        case FieldKind::Shared:
            if (void* r = type->sharedGet(value))
                Record(label, r, type->element);
            else
                ImGui::LabelText(label, "none");
            break;
        case FieldKind::List: {
            size_t n = type->listSize(value);
            // The label alone is the node's identity and the count is only text, so the node stays
            // open when the size goes from 3 to 4.
            if (ImGui::TreeNode(label, "%s [%zu]", label, n)) {
                for (size_t i = 0; i < n; ++i)
                    InspectField(std::to_string(i).c_str(), type->listAt(value, i), type->element);
                ImGui::TreePop();
            }
            break;
        }
    }
    ImGui::PopID();
}

}  // namespace Halvex::App
