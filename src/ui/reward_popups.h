#pragma once
// The reward screens the session opens: the shared reward popup with its video doubling, the
// power-up offered for a video when the stock is empty, and the daily reward. One instance of
// each is in use at a time; Use(nullptr) puts the default back. IsUsed() says whether one other
// than the default is in use: the scene's screens put themselves in use only where none is, so
// one that a test installed stays.
#include <functional>

#include "content/help_item_type.h"

namespace gridlot {

class RewardPopup {
 public:
  struct Request {
    int quantity = 0;
    HelpItemType itemType = HelpItemType::DestroyCar;
    int coin = 0;
    bool showDoubleReward = false;
  };
  virtual ~RewardPopup() = default;

  static RewardPopup& Instance();
  static bool IsUsed();
  static void Use(RewardPopup* popup);

  // `onOkayClicked` runs when the reward is taken; `onX2Clicked` first when it was doubled.
  virtual void Show(Request request, std::function<void()> onOkayClicked, std::function<void()> onX2Clicked) = 0;
  virtual bool IsShown() const = 0;
};

// Shows nothing and pays as its Okay button does, at once.
class TakenRewardPopup final : public RewardPopup {
 public:
  void Show(Request, std::function<void()> onOkayClicked, std::function<void()>) override {
    if (onOkayClicked) onOkayClicked();
  }
  bool IsShown() const override { return false; }
};

class PowerUpVideoOffer {
 public:
  virtual ~PowerUpVideoOffer() = default;

  static PowerUpVideoOffer& Instance();
  static bool IsUsed();
  static void Use(PowerUpVideoOffer* offer);

  virtual void Show(int quantity, HelpItemType helpItemType) = 0;
};

// Offers nothing.
class NoPowerUpVideoOffer final : public PowerUpVideoOffer {
 public:
  void Show(int, HelpItemType) override {}
};

class DailyRewardPopup {
 public:
  virtual ~DailyRewardPopup() = default;

  static DailyRewardPopup& Instance();
  static bool IsUsed();
  static void Use(DailyRewardPopup* popup);

  // `on_received` runs once the day's reward is in the record, before it is saved: the session
  // spends the day there, so a game stopped before the grant offers the reward again.
  virtual void Show(std::function<void()> on_received) = 0;
};

// Shows nothing and grants nothing; the day stays unspent.
class NoDailyRewardPopup final : public DailyRewardPopup {
 public:
  void Show(std::function<void()>) override {}
};

// Keeps the daily reward out while it lives: the tools play levels, not days, and a popup over
// the lot would stop their swipes.
class WithoutDailyReward {
 public:
  WithoutDailyReward() { DailyRewardPopup::Use(&none_); }
  ~WithoutDailyReward() {
    if (&DailyRewardPopup::Instance() == &none_) DailyRewardPopup::Use(nullptr);
  }
  WithoutDailyReward(const WithoutDailyReward&) = delete;
  WithoutDailyReward& operator=(const WithoutDailyReward&) = delete;

 private:
  NoDailyRewardPopup none_;
};

}  // namespace gridlot
