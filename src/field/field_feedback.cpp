/*
 * Passes static calls on to one registered service, held by a plain pointer that is not owned; a
 * new registration replaces the last.
 */
#include "field/field_feedback.h"

namespace gridlot {

namespace {
FieldFeedback* g_feedback = nullptr;
}

FieldFeedback* FieldFeedback::Instance() { return g_feedback; }
void FieldFeedback::Register(FieldFeedback* feedback) { g_feedback = feedback; }
void FieldFeedback::Unregister(FieldFeedback* feedback) {
  // A service that was already replaced must not remove its successor.
  if (g_feedback == feedback) g_feedback = nullptr;
}

void FieldFeedback::Play(FieldSound sound, float pitch) {
  if (g_feedback) g_feedback->PlaySound(sound, pitch);
}

void FieldFeedback::ShortVibration() {
  if (g_feedback) g_feedback->Vibrate();
}

}  // namespace gridlot
