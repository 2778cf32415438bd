/*
 * Holds one non-owning pointer to the registered implementation; a late Unregister from a replaced
 * one leaves its successor in place.
 */
#include "ui/skin_screen_calls.h"

namespace gridlot {

namespace {
SkinScreenCalls* g_skin_screen_calls = nullptr;
}  // namespace

SkinScreenCalls* SkinScreenCalls::Instance() { return g_skin_screen_calls; }
void SkinScreenCalls::Register(SkinScreenCalls* calls) { g_skin_screen_calls = calls; }
void SkinScreenCalls::Unregister(SkinScreenCalls* calls) {
  if (g_skin_screen_calls == calls) g_skin_screen_calls = nullptr;
}

}  // namespace gridlot
