#include "progress/energy_data.h"

#include <algorithm>
#include <cmath>

#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "progress/heart_catalogue.h"

namespace gridlot {
namespace {

// At most this many periods are turned into hearts per step after a long absence.
constexpr double kMaximumPeriodsPerStep = 1000.0;

// A period below one second would let the refill loop spin; content must not ask for it.
double RefillPeriodSeconds(int authored) {
  if (authored >= 1) return authored;
  Log::Warning("Hearts: a refill period of {} s is not usable, taking 1 s", authored);
  return 1.0;
}

}  // namespace

int EnergyData::maxEnergy() const {
  if (auto catalogue = RunningHeartCatalogue()) return catalogue->maxHeart;
  return kAuthoringMaxEnergy;
}

int EnergyData::timeFor1Energy() const {
  if (auto catalogue = RunningHeartCatalogue()) return catalogue->timeFor1Heart;
  return kAuthoringTimeFor1Energy;
}

DateTime EnergyData::Now() { return DateTime::FromLocalTimePoint(TamperResistantClock::Instance().LocalNow()); }

void EnergyData::ReCaculateEnergy() {
  const int maximum = maxEnergy();
  const double period = RefillPeriodSeconds(timeFor1Energy());
  // Each pass is one step of the refill; a step that gains hearts is followed by another.
  while (true) {
    if (energy >= maximum) {
      timeToRegainEnergy = zeroTime;
      return;
    }
    const DateTime now = Now();
    if (timeToRegainEnergy == zeroTime) {
      timeToRegainEnergy = now.AddSeconds(period);
      return;
    }
    const double remaining = DateTime::SecondsBetween(now, timeToRegainEnergy);
    if (remaining > period) {
      // Due further ahead than one period: the clock went back or the record came from elsewhere.
      timeToRegainEnergy = now.AddSeconds(period);
      return;
    }
    if (!(now > timeToRegainEnergy)) return;
    const double elapsed = DateTime::SecondsBetween(timeToRegainEnergy, now);
    const double periods = std::min(elapsed / period, kMaximumPeriodsPerStep);
    const int64_t gained = static_cast<int64_t>(std::trunc(periods)) + 1;
    energy = static_cast<int32_t>(std::min<int64_t>(int64_t{energy} + gained, maximum));
    // From the old due time, so the progress toward the next heart is kept.
    timeToRegainEnergy = timeToRegainEnergy.AddSeconds(static_cast<double>(gained) * period);
  }
}

void EnergyData::ConsumeStamina(int quantity) {
  energy = static_cast<int32_t>(int64_t{energy} - quantity);
  if (timeToRegainEnergy == zeroTime) {
    timeToRegainEnergy = Now().AddSeconds(RefillPeriodSeconds(timeFor1Energy()));
  }
}

void EnergyData::ResetStaminaInfo() {
  energy = maxEnergy();
  timeToRegainEnergy = zeroTime;
}

}  // namespace gridlot
