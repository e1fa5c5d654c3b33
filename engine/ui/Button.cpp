/*
 * Turns a click on an interactable button into an optional tap sound from the root canvas, then
 * the onClick calls.
 */
#include "engine/ui/Button.h"

#include "engine/media/AudioSource.h"
#include "engine/ui/Canvas.h"

namespace engine {

HALVEX_REGISTER(Button, Selectable) { HALVEX_FIELDS(onClick, cancel); }

bool Button::Click() {
    if (!IsInteractable()) return false;
    if (Canvas* canvas = GetComponentInParent<Canvas>()) {
        Canvas* root = canvas->rootCanvas();
        if (auto* source = root->GetComponent<AudioSource>(); source && root->tapSound)
            source->PlayOneShot(root->tapSound);
    }
    // Reached even without a canvas, source or clip.
    onClick.Invoke();
    return true;
}

}  // namespace engine
