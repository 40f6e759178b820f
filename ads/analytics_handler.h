#pragma once
// The analytics recorder: records named events with one string parameter through the analytics service.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace patrol {

class AnalyticsHandler : public Behaviour {
  PATROL_CLASS(AnalyticsHandler)
 public:
  static Ref<AnalyticsHandler> Instance;
  bool isInitialized = false;

  void Awake() override;
  // Dropped silently while the service is not ready.
  void LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                         const std::string& parameterValue);
  const Analytics* service() const { return service_.get(); }

 private:
  std::unique_ptr<Analytics> service_;
};

// Where the analytics service of this phone writes its events: beside the save store.
std::filesystem::path AnalyticsFile(Engine& engine);

}  // namespace patrol
