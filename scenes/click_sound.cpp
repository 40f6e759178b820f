/*
 * Hooks a sound onto existing buttons; a second call would add a second listener to each.
 */
#include "scenes/click_sound.h"

#include "platform/ui.h"

namespace patrol {

void ClickOnEveryButton(Engine& engine, AudioSource* click) {
  Ref<AudioSource> source(click);
  engine.ForEachObject([&](GameObject& o) {
    for (Button* b : o.GetComponents<Button>())
      b->onClick.Add([source] {
        // Without a source the press stays silent.
        if (source) source->PlayOneShot(source->clip);
      });
  });
}

}  // namespace patrol
