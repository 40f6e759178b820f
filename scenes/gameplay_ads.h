#pragma once
// The gameplay scene's ad countdown: the gameplay builder calls this once with the panels the countdown watches.
#include "platform/engine.h"

namespace patrol {

// Makes the "InterstitialAdManager" object with its timer display; returns it.
GameObject* AddInterstitialAdManager(Engine& engine, Ref<GameObject> completepanel, Ref<GameObject> pausepanel,
                                     Ref<GameObject> LoadingPanel, Ref<GameObject> mobilePanel);

}  // namespace patrol
