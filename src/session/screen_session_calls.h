#pragma once
// The session's answers to what the screens ask of it (ui/play_session_calls.h): the game
// controller's mode, challenge, counters and level database, and what closing the challenge
// list and choosing a challenge in it do. It keeps no state, so one instance serves every scene.
#include "ui/play_session_calls.h"

namespace gridlot {

class ScreenSessionCalls final : public PlaySessionCalls {
 public:
  // The one instance, registered by the game controller while it runs.
  static ScreenSessionCalls& Shared();

  GameMode gameMode() const override;
  int currentChallengeId() const override;
  int turn() const override;
  int star() const override;
  bool thisLevelHaveAmbulance() const override;
  const LevelDatabase* levelDatabase() const override;
  void OnChallengeListClosed() override;
  void SwitchToChallengeMode(int challengeIndex, bool isChallengeEasy) override;
};

}  // namespace gridlot
