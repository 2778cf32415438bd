#pragma once
// The platform's review service as the rate prompt uses it: the platform's version number,
// the in-app review flow (a request, then a launch; each answers with an error code, 0 for
// none) and the store page of this game. One service is in use at a time; Use(nullptr) puts
// the default back: version 0 (so the prompt goes to the store page) and a store page that
// opens nowhere.
#include <functional>

namespace gridlot {

class ReviewService {
 public:
  virtual ~ReviewService() = default;

  static ReviewService& Instance();
  static void Use(ReviewService* service);

  virtual int ApiLevel() const = 0;
  // `done` may run later (a later frame); error 0 is success.
  virtual void RequestReviewFlow(std::function<void(int error)> done) = 0;
  virtual void LaunchReviewFlow(std::function<void(int error)> done) = 0;
  virtual void OpenStorePage() = 0;
};

class NoReviewService final : public ReviewService {
 public:
  int ApiLevel() const override { return 0; }
  void RequestReviewFlow(std::function<void(int)> done) override { done(1); }
  void LaunchReviewFlow(std::function<void(int)> done) override { done(1); }
  void OpenStorePage() override {}
};

}  // namespace gridlot
