#pragma once
// What the screens read of the running play session and the one press whose outcome is the
// session's to decide. The session registers one implementation; the screens never link the
// session library, so the dependency points one way (session -> ui), as field/session_calls.h
// keeps it for the play field.
//
// Without a registration the screens still work: a normal level, challenge 0, no move made,
// no star, no ambulance, no level database, and closing the challenge list or choosing a
// challenge in it changes nothing.
#include "content/game_mode.h"

namespace gridlot {

class LevelDatabase;

class PlaySessionCalls {
 public:
  virtual ~PlaySessionCalls() = default;

  static PlaySessionCalls* Instance();
  static void Register(PlaySessionCalls* calls);
  static void Unregister(PlaySessionCalls* calls);  // only when it is the registered one

  virtual GameMode gameMode() const = 0;
  virtual int currentChallengeId() const = 0;
  // Moves made in the level, counted across a move-limit continue.
  virtual int turn() const = 0;
  // Stars earned in the level so far.
  virtual int star() const = 0;
  virtual bool thisLevelHaveAmbulance() const = 0;
  virtual const LevelDatabase* levelDatabase() const = 0;
  // The HUD's challenge list was closed: the session decides whether a new normal level starts.
  virtual void OnChallengeListClosed() = 0;
  // A challenge of the list was chosen: the session leaves the level on the field and plays it.
  virtual void SwitchToChallengeMode(int challengeIndex, bool isChallengeEasy) = 0;
};

// The registered session's answers, or the defaults above when none is registered.
GameMode PlayedGameMode();
int PlayedChallengeId();

}  // namespace gridlot
