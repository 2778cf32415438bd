/*
 * Links failed saves to the notice popup. Watch registers the listener with DataManager and
 * re-arms the notice; the first failure after that raises the flag, and later ones return early.
 */
#include "app/save_failure_notice.h"

#include "app/app_services.h"
#include "app/application_controller.h"
#include "platform/services/format.h"
#include "platform/services/localisation.h"
#include "progress/data_manager.h"

namespace gridlot {
namespace {

bool g_notice_standing = false;

}  // namespace

void SaveFailureNotice::Watch() {
  g_notice_standing = false;
  DataManager::SetSaveFailureListener([](const std::string& error) { OnSaveFailed(error); });
}

void SaveFailureNotice::OnSaveFailed(const std::string&) {
  if (g_notice_standing) return;
  // Raised before the popup call, so a save that fails during that call does not open a second
  // notice.
  g_notice_standing = true;
  if (!ApplicationController::showNoticeMessage) return;
  auto& texts = Localisation::Instance();
  ApplicationController::showNoticeMessage("", Message(AppServices::Current().dataFolder), texts.Get("UI/Ok"),
                                           nullptr);
}

std::string SaveFailureNotice::Message(const std::filesystem::path& dataFolder) {
  return FormatComposite(Localisation::Instance().Get("UI/Progress cannot be saved"), {FormatArg(dataFolder.string())});
}

}  // namespace gridlot
