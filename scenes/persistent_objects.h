#pragma once
// The editor values of the objects that live for the whole run: the ad facade, the ad manager, the consent
// controller and the analytics recorder. Tools set them before the app starts; they hold across restarts.
namespace patrol {

struct PersistentAdsSettings {
  bool enabled = true;  // off: no ad objects, the game runs without a facade
  bool debugMode = false;
  bool testMode = true;
  bool stopShowingAdsOnLowEndDevices = false;
};

PersistentAdsSettings& PersistentAds();

}  // namespace patrol
