/*
 * Stands in for a store's review flow: both flow calls answer 0 through the main-thread queue, not
 * inside the call.
 */
#include "scenes/desktop_review_service.h"

#include <SDL.h>

#include "platform/services/localisation.h"
#include "platform/services/log.h"
#include "platform/services/main_thread_queue.h"
#include "ui/toast_manager.h"

namespace gridlot {

DesktopReviewService::DesktopReviewService(std::string store_page_url, std::function<int(const std::string&)> open_url)
    : storePageUrl_(std::move(store_page_url)), openUrl_(std::move(open_url)) {
  // An empty opener falls back to SDL.
  if (!openUrl_) openUrl_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()); };
}

void DesktopReviewService::Thank() {
  if (ToastManager* toast = ToastManager::Instance())
    toast->ShowToast(Localisation::Instance().Get("UI/Thanks For Rating"), kThanksSeconds);
}

void DesktopReviewService::RequestReviewFlow(std::function<void(int)> done) {
  MainThreadQueue::Instance().Post([done = std::move(done)] { done(0); });
}

void DesktopReviewService::LaunchReviewFlow(std::function<void(int)> done) {
  // Thank is static, so the queued work captures only `done` and stays valid even if the service
  // is destroyed first.
  MainThreadQueue::Instance().Post([done = std::move(done)] {
    Thank();
    done(0);
  });
}

// Both an empty address and a failed opening end in the thank-you toast, so the player gets a
// response either way.
void DesktopReviewService::OpenStorePage() {
  if (!storePageUrl_.empty()) {
    if (openUrl_(storePageUrl_) == 0) return;
    Log::Error("the store page {} did not open: {}", storePageUrl_, SDL_GetError());
  }
  Thank();
}

}  // namespace gridlot
