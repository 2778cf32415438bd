// Hearts: regeneration from the tamper-resistant clock, spending, and the due time's repairs.
#include "progress/energy_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/services/clock.h"
#include "progress/heart_catalogue.h"
#include "progress_test_support.h"

namespace gridlot {
namespace {

using testing_support::ScopedTimeZone;

// Checks heart regeneration and spending against a hand-driven clock: SetUp puts device_ behind
// TamperResistantClock and sets 5 hearts at 1800 seconds each, and time then stands still until a
// test advances device_. Due times are written relative to that clock, so an expected value can be
// computed again after a call and still match exactly. The clock source and the catalogue outlive
// a single test, so TearDown clears both.
class EnergyDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TamperResistantClock::InjectSourceForTests(&device_);
    SetRunningHeartCatalogue(HeartCatalogue{5, 1800});
  }
  void TearDown() override {
    // The clock was given a pointer to device_, so it has to let go before the fixture is
    // destroyed.
    TamperResistantClock::InjectSourceForTests(nullptr);
    SetRunningHeartCatalogue(std::nullopt);
  }

  // Counts from the clock at the moment of the call: after an advance the same argument names a
  // later instant.
  DateTime SecondsFromNow(double seconds) { return EnergyData::Now().AddSeconds(seconds); }

  ScopedTimeZone zone_{"UTC0"};
  ManualClock device_{std::chrono::system_clock::time_point(std::chrono::seconds(1'717'243'200))};  // 2024-06-01 12:00
};

TEST_F(EnergyDataTest, NowIsTheClocksLocalTime) {
  // Overrides the fixture's UTC0 and restores it on leaving, before zone_ restores the outer
  // value. Berlin is at UTC+2 in June, so 12:00 UTC reads 14:00.
  ScopedTimeZone berlin("Europe/Berlin");
  EXPECT_EQ(EnergyData::Now(), DateTime::FromParts(2024, 6, 1, 14, 0, 0));
  // DateTime equality ignores the kind: the Unspecified value from FromParts matches above, so
  // Local needs its own check.
  EXPECT_EQ(EnergyData::Now().Kind(), DateTimeKind::Local);
}

TEST_F(EnergyDataTest, RecalculationFromEachStartingPoint) {
  // due: seconds from now; zeroTime and the date-time zero value are spelled out.
  enum class Due { FromNow, ZeroTime, ZeroValue };
  struct Case {
    const char* name;
    int energy;
    Due due_kind;
    double due_seconds;
    int expected_energy;
    Due expected_kind;
    double expected_seconds;
  };
  // Each overdue period adds one heart and moves the due time on by 1800 s. From −3605, the times
  // −3605, −1805 and −5 have passed, so −1 + 3 = 2 and the next heart is due in 1795. The long
  // absence owes 1501 hearts: −2500 + 1501 = −999, with 1501 × 1800 − 2,700,100 = 1700 s left. A
  // due time more than one period ahead is cut back to 1800.
  const Case cases[] = {
      {"one heart due 10 s ago", 3, Due::FromNow, -10, 4, Due::FromNow, 1790},
      {"three hearts due, clamped to full", 3, Due::FromNow, -3700, 5, Due::ZeroTime, 0},
      {"deficit below zero keeps partial progress", -1, Due::FromNow, -3605, 2, Due::FromNow, 1795},
      {"long absence in several steps", -2500, Due::FromNow, -(1500.0 * 1800 + 100), -999, Due::FromNow, 1700},
      {"fresh record with full hearts", 5, Due::ZeroValue, 0, 5, Due::ZeroTime, 0},
      {"fresh record missing hearts", 2, Due::ZeroValue, 0, 5, Due::ZeroTime, 0},
      {"rewarded heart above the maximum", 6, Due::ZeroTime, 0, 6, Due::ZeroTime, 0},
      {"above the maximum with a timer", 6, Due::FromNow, 100, 6, Due::ZeroTime, 0},
      {"no refill pending starts one", 3, Due::ZeroTime, 0, 3, Due::FromNow, 1800},
      {"due two hours ahead after the clock went back", 3, Due::FromNow, 7200, 3, Due::FromNow, 1800},
      {"due within the period", 3, Due::FromNow, 1000, 3, Due::FromNow, 1000},
      {"due exactly one period ahead", 3, Due::FromNow, 1800, 3, Due::FromNow, 1800},
      {"due exactly now", 3, Due::FromNow, 0, 3, Due::FromNow, 0},
  };
  const auto due_time = [this](Due kind, double seconds) {
    switch (kind) {
      case Due::ZeroTime: return EnergyData::zeroTime;
      // Not the same as zeroTime: with the zero value 2 hearts become 5 at once, while zeroTime
      // with 3 hearts only starts a timer.
      case Due::ZeroValue: return DateTime();
      case Due::FromNow: break;
    }
    return SecondsFromNow(seconds);
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    EnergyData hearts;
    hearts.energy = test_case.energy;
    hearts.timeToRegainEnergy = due_time(test_case.due_kind, test_case.due_seconds);

    hearts.ReCaculateEnergy();

    EXPECT_EQ(hearts.energy, test_case.expected_energy);
    EXPECT_EQ(hearts.timeToRegainEnergy, due_time(test_case.expected_kind, test_case.expected_seconds))
        << hearts.timeToRegainEnergy.ToRecordText();
  }
}

TEST_F(EnergyDataTest, HeartsComeBackOnePerPeriodWhileThePanelRecalculatesEverySecond) {
  EnergyData hearts;
  hearts.energy = 2;
  hearts.timeToRegainEnergy = EnergyData::zeroTime;
  hearts.ReCaculateEnergy();  // the timer starts now

  int regained_at[3] = {};
  for (int second = 1; second <= 3 * 1800 + 5; ++second) {
    device_.Advance(1.0);
    const int before = hearts.energy;
    hearts.ReCaculateEnergy();
    // Starting from 2, the first heart makes 3 and fills slot 0; the maximum of 5 fills slot 2,
    // the last.
    if (hearts.energy != before) regained_at[hearts.energy - 3] = second;
  }
  // "now later than the due time" is strict, so each heart lands one second after its period.
  EXPECT_EQ(regained_at[0], 1801);
  // The next period runs from the previous due time, not from the recalculation, so the extra
  // second does not add up: due at 3600, seen at 3601.
  EXPECT_EQ(regained_at[1], 3601);
  EXPECT_EQ(regained_at[2], 5401);
  EXPECT_EQ(hearts.energy, 5);
  EXPECT_EQ(hearts.timeToRegainEnergy, EnergyData::zeroTime);
}

TEST_F(EnergyDataTest, SpendingHearts) {
  EnergyData full;
  full.ReCaculateEnergy();
  full.ConsumeStamina(1);
  EXPECT_EQ(full.energy, 4);
  EXPECT_EQ(full.timeToRegainEnergy, SecondsFromNow(1800));

  EnergyData pending;
  pending.energy = 3;
  pending.timeToRegainEnergy = SecondsFromNow(500);
  pending.ConsumeStamina(1);
  EXPECT_EQ(pending.energy, 2);
  EXPECT_EQ(pending.timeToRegainEnergy, SecondsFromNow(500));  // the running timer is kept

  // A start is never refused: at 0 the count goes below zero and regenerates from there.
  EnergyData empty;
  empty.energy = 0;
  empty.timeToRegainEnergy = EnergyData::zeroTime;
  empty.ConsumeStamina(1);
  EXPECT_EQ(empty.energy, -1);
  EXPECT_EQ(empty.timeToRegainEnergy, SecondsFromNow(1800));
  // 3601 s passes the due times at 1800 and 3600, so −1 + 2 = 1, and the next at 5400 is 1799 s
  // away.
  device_.Advance(2 * 1800 + 1);
  empty.ReCaculateEnergy();
  EXPECT_EQ(empty.energy, 1);
  EXPECT_EQ(empty.timeToRegainEnergy, SecondsFromNow(1799));
}

TEST_F(EnergyDataTest, WindingTheDeviceClockForwardGainsNothing) {
  EnergyData hearts;
  hearts.energy = 3;
  hearts.timeToRegainEnergy = EnergyData::zeroTime;
  hearts.ReCaculateEnergy();

  // Five hours would be ten periods, enough to fill up, if wall time counted.
  device_.AdvanceWall(std::chrono::hours(5));  // the player sets the clock forward
  hearts.ReCaculateEnergy();
  EXPECT_EQ(hearts.energy, 3);

  device_.AdvanceMonotonic(1801);  // real time passing
  hearts.ReCaculateEnergy();
  EXPECT_EQ(hearts.energy, 4);
}

TEST_F(EnergyDataTest, ResetRefillsToTheMaximumAndClearsTheTimer) {
  SetRunningHeartCatalogue(HeartCatalogue{7, 600});
  EnergyData hearts;
  hearts.energy = -3;
  hearts.timeToRegainEnergy = SecondsFromNow(100);
  hearts.ResetStaminaInfo();
  EXPECT_EQ(hearts.energy, 7);
  EXPECT_EQ(hearts.timeToRegainEnergy, EnergyData::zeroTime);
}

TEST_F(EnergyDataTest, CatalogueValuesOrTheAuthoringConstants) {
  EnergyData hearts;
  SetRunningHeartCatalogue(HeartCatalogue{8, 900});
  EXPECT_EQ(hearts.maxEnergy(), 8);
  EXPECT_EQ(hearts.timeFor1Energy(), 900);
  SetRunningHeartCatalogue(std::nullopt);
  EXPECT_EQ(hearts.maxEnergy(), 5);
  EXPECT_EQ(hearts.timeFor1Energy(), 15);

  hearts.energy = 4;
  // Two refills are owed, 16 s and 1 s ago, but 4 + 2 is clamped to the fallback maximum of 5.
  hearts.timeToRegainEnergy = SecondsFromNow(-16);  // one authoring period and a second ago
  hearts.ReCaculateEnergy();
  EXPECT_EQ(hearts.energy, 5);
}

}  // namespace
}  // namespace gridlot
