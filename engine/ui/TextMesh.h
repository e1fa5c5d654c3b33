#pragma once
// Text shown in the world (a floating damage number, a label over a character), facing the
// camera at its transform. Markup works as in UI texts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class TextMesh final : public Component {
    HALVEX_TYPE(TextMesh)
public:
    std::string text;
    Color color;
    float characterSize = 1;  // world units per font unit
    int fontSize = 0;         // 0: the font's own size
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool richText = true;

    std::vector<TextRun> Runs() const;
};

}  // namespace engine
