/*
 * Registers the UI text's fields and parses its markup on request.
 */
#include "engine/ui/Text.h"

namespace engine {

HALVEX_REGISTER(Text, Graphic) { HALVEX_FIELDS(text, fontSize, alignment, richText); }

std::vector<TextRun> Text::Runs() const { return ParseRichText(text, color, richText); }

}  // namespace engine
