#pragma once
// The loading beat that every change of screen goes through behind the loading panel: banners 0 and 2 at once;
// after 2 seconds the interstitial (where the caller asks for one) and then the caller's work for the middle of the
// beat; 3 seconds later the beat ends and the awaiting sequence goes on.
#include <functional>

#include "platform/sequence.h"

namespace patrol {

enum class BeatAd { Interstitial, None };

Sequence LoadingBeat(BeatAd ad, std::function<void()> halfway = {});

}  // namespace patrol
