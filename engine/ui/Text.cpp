/*
 * Registers the text fields and parses the markup anew on each Runs() call, so the runs follow the
 * current text and colour.
 */
#include "engine/ui/Text.h"

namespace engine {

HALVEX_REGISTER(Text, Graphic) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("richText", &Text::richText);
}

std::vector<TextRun> Text::Runs() const { return ParseRichText(text, color, richText); }

}  // namespace engine
