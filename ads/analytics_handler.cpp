/*
 * Keeps one shared recorder of analytics events. Awake publishes it as Instance and opens the
 * service, and LogAnalyticsEvent then hands events over one by one; those logged earlier are
 * dropped, not queued.
 */
#include "ads/analytics_handler.h"

#include "platform/engine.h"
#include "platform/store/key_value_store.h"

namespace patrol {

Ref<AnalyticsHandler> AnalyticsHandler::Instance;

const ClassInfo& AnalyticsHandler::Class() {
  static const ClassInfo info = ClassBuilder<AnalyticsHandler>("AnalyticsHandler")
                                    .staticField("Instance", &AnalyticsHandler::Instance)
                                    .field("isInitialized", &AnalyticsHandler::isInitialized)
                                    .op("LogAnalyticsEvent", &AnalyticsHandler::LogAnalyticsEvent)
                                    .build();
  return info;
}

// The service keeps its file beside the save store and is ready at once.
void AnalyticsHandler::Awake() {
  Instance = this;
  service_ = std::make_unique<Analytics>(AnalyticsFile(Engine::Get()));
  isInitialized = true;
}

void AnalyticsHandler::LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                                         const std::string& parameterValue) {
  // Both are tested because isInitialized is a public, registered field and could be true without
  // a service.
  if (!isInitialized || !service_) return;
  service_->LogEvent({eventName, parameterName, parameterValue});
}

// Swaps only the file name: a store at data/save.db gives data/analytics.jsonl.
std::filesystem::path AnalyticsFile(Engine& engine) { return engine.store().Path().parent_path() / "analytics.jsonl"; }

}  // namespace patrol
