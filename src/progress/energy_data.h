#pragma once
// The hearts sub-record of the player record: the count and when the next heart is due. It only
// advances when ReCaculateEnergy runs; every "now" is the tamper-resistant clock's local time.
#include <cstdint>

#include "progress/date_time.h"

namespace gridlot {

class EnergyData {
 public:
  static constexpr const char* kJsonTypeName = "EnergyData";
  // Outside a running game.
  static constexpr int kAuthoringMaxEnergy = 5;
  static constexpr int kAuthoringTimeFor1Energy = 15;

  // No refill pending: 1970-01-01 00:00:00. Not the zero value that a fresh record holds,
  // which counts as a refill that fell due long ago.
  static constexpr DateTime zeroTime = DateTime(DateTime::kUnixEpochTicks);

  int32_t energy = 5;  // not bounded below; a reward may push it past the maximum
  DateTime timeToRegainEnergy;

  int maxEnergy() const;
  int timeFor1Energy() const;  // seconds

  // Brings energy and the due time up to date with the clock.
  void ReCaculateEnergy();
  // Spends hearts without a lower bound; starts the timer when none is pending.
  void ConsumeStamina(int quantity);
  // Full hearts, no timer.
  void ResetStaminaInfo();

  static DateTime Now();

  template <typename Self, typename Visit>
  static void JsonFields(Self& self, Visit&& visit) {
    visit("energy", self.energy);
    visit("timeToRegainEnergy", self.timeToRegainEnergy);
  }
};

}  // namespace gridlot
