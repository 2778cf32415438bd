// The desktop's review service: the store page goes to the URL opener only when the tuning
// names one; otherwise, and when the opener fails, the player is thanked instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/main_thread_queue.h"
#include "scenes/desktop_review_service.h"

namespace gridlot {
namespace {

TEST(DesktopReviewService, TheStorePageOpensTheTuningsAddressAndAFailureIsLogged) {
  struct Case {
    std::string address;
    int openerAnswer;
    size_t opened;
    size_t errors;
  };
  for (const Case& c : {Case{"", 0, 0, 0}, Case{"https://example.org/gridlot", 0, 1, 0},
                        Case{"https://example.org/gridlot", -1, 1, 1}}) {
    SCOPED_TRACE(c.address + " " + std::to_string(c.openerAnswer));
    std::vector<std::string> opened;
    DesktopReviewService review(c.address, [&](const std::string& url) {
      opened.push_back(url);
      return c.openerAnswer;
    });
    ScopedLogCapture log;
    review.OpenStorePage();
    EXPECT_EQ(opened.size(), c.opened);
    if (!opened.empty()) EXPECT_EQ(opened[0], c.address);
    EXPECT_EQ(log.Count(LogLevel::Error, "did not open"), c.errors);
  }
}

TEST(DesktopReviewService, TheReviewFlowAnswersOnALaterFrameWithoutAnError) {
  DesktopReviewService review("", [](const std::string&) { return 0; });
  std::vector<int> answers;
  review.RequestReviewFlow([&](int error) { answers.push_back(error); });
  review.LaunchReviewFlow([&](int error) { answers.push_back(error); });
  EXPECT_TRUE(answers.empty());
  MainThreadQueue::Instance().RunPending();
  EXPECT_EQ(answers, (std::vector<int>{0, 0}));
  EXPECT_GT(review.ApiLevel(), 20) << "the prompt takes the review path";
}

}  // namespace
}  // namespace gridlot
