#pragma once
// The gameplay scene's ad countdown: the gameplay builder calls this once with the panels the countdown watches.
#include <vector>

#include "platform/engine.h"

namespace patrol {

// Makes the "InterstitialAdManager" object with its timer display; returns it. It also watches `cutscenes`, so that
// neither its timer nor its ad comes in the middle of one.
GameObject* AddInterstitialAdManager(Engine& engine, Ref<GameObject> completepanel, Ref<GameObject> pausepanel,
                                     Ref<GameObject> LoadingPanel, Ref<GameObject> mobilePanel,
                                     const std::vector<Ref<GameObject>>& cutscenes = {});

}  // namespace patrol
