/*
 * Holds the invitation and win popup in use, and falls back to defaults that answer at once, so
 * callers get a usable object without a null check.
 */
#include "ui/challenge_popups.h"

namespace gridlot {

namespace {
// Not owned: whoever calls Use must withdraw the popup before destroying it.
ChallengeInvitation* g_invitation = nullptr;
ChallengeWinPopup* g_win_popup = nullptr;
}  // namespace

ChallengeInvitation& ChallengeInvitation::Instance() {
  static DeclinedChallengeInvitation declined;
  return g_invitation ? *g_invitation : declined;
}
void ChallengeInvitation::Use(ChallengeInvitation* invitation) { g_invitation = invitation; }

ChallengeWinPopup& ChallengeWinPopup::Instance() {
  static ClosedChallengeWinPopup closed;
  return g_win_popup ? *g_win_popup : closed;
}
void ChallengeWinPopup::Use(ChallengeWinPopup* popup) { g_win_popup = popup; }

}  // namespace gridlot
