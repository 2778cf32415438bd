#pragma once
// The review service of the desktop game. The desktop has no store review sheet: the "review
// flow" thanks the player with a toast. The store page is the address of the tuning's
// `storePageUrl`, opened in the browser (SDL's URL opener); with no address it thanks the
// player too. Requests answer on the next frame, as a platform's would.
#include <functional>
#include <string>

#include "ui/review_service.h"

namespace gridlot {

class DesktopReviewService final : public ReviewService {
 public:
  static constexpr int kApiLevel = 21;  // the desktop counts as a platform with the review flow
  static constexpr float kThanksSeconds = 2.0f;

  // `open_url` opens an address and answers 0 on success (SDL_OpenURL); tests pass their own.
  explicit DesktopReviewService(std::string store_page_url, std::function<int(const std::string&)> open_url = {});

  int ApiLevel() const override { return kApiLevel; }
  void RequestReviewFlow(std::function<void(int)> done) override;
  void LaunchReviewFlow(std::function<void(int)> done) override;
  void OpenStorePage() override;

 private:
  static void Thank();
  std::string storePageUrl_;
  std::function<int(const std::string&)> openUrl_;
};

}  // namespace gridlot
