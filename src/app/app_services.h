#pragma once
// The outside services the application talks to, chosen once at start-up: the desktop build
// writes JSON lines into the data folder, tests install recorders.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/analytics.h"

namespace gridlot {

// Records attribution events by token (the attribution tracker's only call the game makes).
class AttributionTracker {
 public:
  virtual ~AttributionTracker() = default;
  virtual void TrackEvent(std::string_view token) = 0;
  virtual void TrackRevenue(std::string_view token, double revenue, std::string_view currency) = 0;
};

class LocalNotificationService;
class PreferencesStore;

struct AppServices {
  AnalyticsService* analytics = nullptr;        // the analytics service (text parameters)
  AnalyticsService* engineAnalytics = nullptr;  // the engine's own analytics (typed parameters)
  AttributionTracker* attribution = nullptr;
  LocalNotificationService* notifications = nullptr;
  PreferencesStore* preferences = nullptr;
  std::filesystem::path dataFolder;  // the player data folder (the skin store file lives there)
  bool recordAvailable = false;  // the player record's store is set up (DataManager::UseServices)

  static AppServices& Current();
  // Tests and the bootstrap install their services; nullptr slots drop what is sent to them.
  static void Install(const AppServices& services);
};

// Writes {"token":...} lines through a JSON-lines analytics writer (service "attribution").
class JsonLinesAttribution final : public AttributionTracker {
 public:
  explicit JsonLinesAttribution(AnalyticsService& sink) : sink_(sink) {}
  void TrackEvent(std::string_view token) override;
  void TrackRevenue(std::string_view token, double revenue, std::string_view currency) override;

 private:
  AnalyticsService& sink_;
};

}  // namespace gridlot
