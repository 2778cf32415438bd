/*
 * Forwards sound and vibration requests to one registered service that it does not own.
 */
#include "session/session_feedback.h"

namespace gridlot {

namespace {
SessionFeedback* g_feedback = nullptr;
}

SessionFeedback* SessionFeedback::Instance() { return g_feedback; }
void SessionFeedback::Register(SessionFeedback* feedback) { g_feedback = feedback; }
// After Register(a) and Register(b), Unregister(a) changes nothing, so a late teardown cannot
// silence b.
void SessionFeedback::Unregister(SessionFeedback* feedback) {
  if (g_feedback == feedback) g_feedback = nullptr;
}

void SessionFeedback::Play(SessionSound sound) {
  if (g_feedback) g_feedback->PlaySound(sound);
}

void SessionFeedback::FinishVibration() {
  if (g_feedback) g_feedback->Vibrate();
}

}  // namespace gridlot
