/*
 * Asks one question per opening and passes the answer to the callback stored for it. Show arms
 * asking_, and the first answer disarms it before anything else runs, so the two buttons and the
 * back key cannot answer twice. Both answers end in the same analytics event, with a flag telling
 * which was chosen.
 */
#include "ui/popup_ask_to_play_challenge.h"

#include <string>

#include "app/application_controller.h"
#include "content/game_information.h"
#include "ui/localised_text.h"

namespace gridlot {

void PopupAskToPlayChallenge::Show(int level, int challenge, bool easy) {
  levelIndex = level;
  challengeIndex = challenge;
  useChallengeEasy = easy;
  asking_ = true;
  PopupBaseController::Show(nullptr);
  Refresh();
}

void PopupAskToPlayChallenge::Show(Request request, std::function<void()> play_level,
                                   std::function<void()> play_challenge) {
  onPlayLevelClicked = std::move(play_level);
  onPlayChallengeClicked = std::move(play_challenge);
  Show(request.levelIndex, request.challengeIndex, request.useChallengeEasy);
}

void PopupAskToPlayChallenge::Awake() { ChallengeInvitation::Use(this); }

void PopupAskToPlayChallenge::OnDestroy() {
  // A newer popup may have taken the slot; it must not be cleared by this one's end.
  if (&ChallengeInvitation::Instance() == this) ChallengeInvitation::Use(nullptr);
}

void PopupAskToPlayChallenge::Refresh() {
  // The index counts from 0 and the label from 1: index 4 reads as challenge 5.
  if (Text* text = txtChallenge.get()) text->text = LocalisedFormat("UI/CHALLENGE X", challengeIndex + 1);
  if (Text* text = txtGoldReward.get()) {
    text->text = std::to_string(gameInformation ? gameInformation->challengeGoldRewardPerLevel : 0);
  }
}

void PopupAskToPlayChallenge::OnPlayLevelClicked() {
  if (!asking_) return;
  asking_ = false;
  // Called through a copy, so the callback may replace the field while it runs.
  std::function<void()> play_level = onPlayLevelClicked;
  if (play_level) play_level();
  PopupBaseController::OnCloseClicked();
  LogAnswer(false);
}

void PopupAskToPlayChallenge::OnPlayChallengeClicked() {
  if (!asking_) return;
  asking_ = false;
  std::function<void()> play_challenge = onPlayChallengeClicked;
  if (play_challenge) play_challenge();
  // Unlike the close above, this leaves onClosed unfired.
  HideTemporary(nullptr);
  LogAnswer(true);
}

void PopupAskToPlayChallenge::OnCloseClicked() {
  if (asking_) {
    OnPlayLevelClicked();
    return;
  }
  // Already answered: a plain hide, with no second callback or event.
  Hide(nullptr, false);
}

void PopupAskToPlayChallenge::LogAnswer(bool play_challenge) const {
  ApplicationController::Instance()->LogEvent("popup_force_challenge_screen",
                                              AnalyticsParameters{{"level", int64_t{levelIndex}},
                                                                  {"option", play_challenge}});
}

}  // namespace gridlot
