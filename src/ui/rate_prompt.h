#pragma once
// The prompt asking the player to rate the game, checked after every win. One instance is in
// use at a time; Use(nullptr) puts the default back.
namespace gridlot {

class RatePrompt {
 public:
  virtual ~RatePrompt() = default;

  static RatePrompt& Instance();
  static void Use(RatePrompt* prompt);

  virtual void CheckIfPromptRateDialogue() = 0;
  // Whether the prompt is on screen: other popups wait for the player's answer.
  virtual bool IsShowing() const { return false; }
};

// Never prompts.
class NoRatePrompt final : public RatePrompt {
 public:
  void CheckIfPromptRateDialogue() override {}
};

}  // namespace gridlot
