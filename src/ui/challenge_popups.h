#pragma once
// The two challenge popups the after-win flow opens: the invitation to play a challenge
// between normal levels, and the coin popup of a first challenge clear. One instance of each is
// in use at a time; Use(nullptr) puts the default back.
#include <functional>

namespace gridlot {

class ChallengeInvitation {
 public:
  struct Request {
    int levelIndex = 0;
    int challengeIndex = 0;
    bool useChallengeEasy = false;
  };
  virtual ~ChallengeInvitation() = default;

  static ChallengeInvitation& Instance();
  static void Use(ChallengeInvitation* invitation);

  // `playLevel` and `playChallenge` are what its two buttons run; exactly one of them runs.
  virtual void Show(Request request, std::function<void()> playLevel, std::function<void()> playChallenge) = 0;
};

// Shows nothing and answers as declining does: the next normal level is played.
class DeclinedChallengeInvitation final : public ChallengeInvitation {
 public:
  void Show(Request, std::function<void()> playLevel, std::function<void()>) override {
    if (playLevel) playLevel();
  }
};

class ChallengeWinPopup {
 public:
  virtual ~ChallengeWinPopup() = default;

  static ChallengeWinPopup& Instance();
  static void Use(ChallengeWinPopup* popup);

  // `gold` is what the clear paid; `onClosed` runs once when the popup is closed.
  virtual void Show(int gold, std::function<void()> onClosed) = 0;
};

// Shows nothing and closes at once.
class ClosedChallengeWinPopup final : public ChallengeWinPopup {
 public:
  void Show(int, std::function<void()> onClosed) override {
    if (onClosed) onClosed();
  }
};

}  // namespace gridlot
