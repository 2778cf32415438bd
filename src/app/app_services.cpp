/*
 * Holds the process-wide set of services and turns attribution calls into analytics events.
 */
#include "app/app_services.h"

namespace gridlot {

namespace {
AppServices g_services;
}

AppServices& AppServices::Current() { return g_services; }
// Copies the whole set, pointers included, so the services themselves must outlive their use here.
void AppServices::Install(const AppServices& services) { g_services = services; }

void JsonLinesAttribution::TrackEvent(std::string_view token) {
  sink_.LogEvent("attribution_event", {{"token", std::string(token)}});
}

void JsonLinesAttribution::TrackRevenue(std::string_view token, double revenue, std::string_view currency) {
  sink_.LogEvent("attribution_revenue",
                 {{"token", std::string(token)}, {"revenue", revenue}, {"currency", std::string(currency)}});
}

}  // namespace gridlot
