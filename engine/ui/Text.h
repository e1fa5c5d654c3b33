#pragma once
// A UI text. `text` keeps exactly what the game set, markup included; Runs() is what is shown.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text final : public Graphic {
    HALVEX_TYPE(Text)
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;  // off: markup is shown as written

    std::vector<TextRun> Runs() const;
};

}  // namespace engine
