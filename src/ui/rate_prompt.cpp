/*
 * Keeps the pointer to the rate prompt in use, without owning it, and falls back to NoRatePrompt.
 */
#include "ui/rate_prompt.h"

namespace gridlot {

namespace {
RatePrompt* g_rate_prompt = nullptr;
}  // namespace

RatePrompt& RatePrompt::Instance() {
  static NoRatePrompt none;
  return g_rate_prompt ? *g_rate_prompt : none;
}
void RatePrompt::Use(RatePrompt* prompt) { g_rate_prompt = prompt; }

}  // namespace gridlot
