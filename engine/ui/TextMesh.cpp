/*
 * Registers the text's fields by name and, on each call of Runs, hands the current text, color and
 * markup switch to ParseRichText.
 */
#include "engine/ui/TextMesh.h"

namespace engine {

HALVEX_REGISTER(TextMesh, Component) {
    t.Field("text", &TextMesh::text);
    t.Field("color", &TextMesh::color);
    t.Field("characterSize", &TextMesh::characterSize);
    t.Field("fontSize", &TextMesh::fontSize);
    t.Field("anchor", &TextMesh::anchor);
    t.Field("richText", &TextMesh::richText);
}

std::vector<TextRun> TextMesh::Runs() const { return ParseRichText(text, color, richText); }

}  // namespace engine
