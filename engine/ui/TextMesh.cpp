/*
 * Registers the world text's fields and parses its markup anew on each call.
 */
#include "engine/ui/TextMesh.h"

namespace engine {

HALVEX_REGISTER(TextMesh, Component) { HALVEX_FIELDS(text, color, characterSize, fontSize, anchor, richText); }

std::vector<TextRun> TextMesh::Runs() const { return ParseRichText(text, color, richText); }

}  // namespace engine
