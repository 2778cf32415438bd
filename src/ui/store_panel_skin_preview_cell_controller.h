#pragma once
// One skin's cell in the store: its preview, a lock while not owned, a border on the skin being
// worn and a red dot on an owned skin the player has not looked at yet.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/image.h"

namespace gridlot {

class StorePanelSkinPreviewCellController : public Component {
 public:
  Ref<Image> skinPreviewIcon;
  Ref<GameObject> lockImage;
  Ref<GameObject> selectedBorder;
  Ref<GameObject> randomBorder;  // authored decoration; not driven
  Ref<GameObject> redDot;
  int carSkinId = 0;
  std::function<void(int id)> onClicked;

  void SetData(int id);
  void Refresh();
  void OnClick();
};

}  // namespace gridlot
