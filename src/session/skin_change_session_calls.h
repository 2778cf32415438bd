#pragma once
// The session's side of a skin change made in the garage or the store (ui/skin_screen_calls.h):
// the car pools are made again from the selected skin and the current level is loaded again
// behind a transition. It keeps no state, so one instance serves every scene.
#include "ui/skin_screen_calls.h"

namespace gridlot {

class SkinChangeSessionCalls final : public SkinScreenCalls {
 public:
  // The one instance, registered by the game controller while it runs.
  static SkinChangeSessionCalls& Shared();

  void ResetMovableSkinPools() override;
  void ReloadLevelWithTransition() override;
  bool IsLevelEnded() const override;
};

}  // namespace gridlot
