/*
 * Keeps the pointer to the review service in use, without owning it, and falls back to
 * NoReviewService.
 */
#include "ui/review_service.h"

namespace gridlot {

namespace {
ReviewService* g_review = nullptr;
}  // namespace

ReviewService& ReviewService::Instance() {
  static NoReviewService none;
  return g_review ? *g_review : none;
}
void ReviewService::Use(ReviewService* service) { g_review = service; }

}  // namespace gridlot
