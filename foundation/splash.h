#pragma once
// The splash scene: picks the rendering quality from the device's memory, then shows the loading panel and
// banners for five seconds and moves on to the main menu.
#include "platform/reflect.h"

namespace patrol {

class splash : public Behaviour {
  PATROL_CLASS(splash)
 public:
  Ref<GameObject> loadingpnl;
  Ref<GameObject> logo;

  void Start() override;

 private:
  Sequence LOADING();
};

// Sets quality 0, 1 or 2 from the device's memory (up to 2048 MB, up to 4096 MB, more).
void ChooseQualityByMemory();

}  // namespace patrol
