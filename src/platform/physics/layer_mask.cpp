/*
 * Keeps one table of layer names for the whole process, created on first use and locked for each
 * single lookup or change.
 */
#include "platform/physics/layer_mask.h"

#include <array>
#include <cassert>
#include <mutex>

namespace gridlot {

namespace {
struct LayerNames {
  std::mutex mutex;
  std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};
LayerNames& Names() {
  static LayerNames names;
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Slots without an initializer hold empty strings, so an empty name would otherwise match an
  // unnamed layer.
  if (name.empty()) return -1;
  LayerNames& table = Names();
  std::lock_guard lock(table.mutex);
  for (int layer = 0; layer < 32; ++layer) {
    if (table.names[layer] == name) return layer;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  LayerNames& table = Names();
  std::lock_guard lock(table.mutex);
  return table.names[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  assert(layer >= 0 && layer <= 31 && "layers are 0..31");
  LayerNames& table = Names();
  std::lock_guard lock(table.mutex);
  table.names[layer] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    // An unknown name gives -1, which must not reach the shift in Of. "Default" and "UI" give 1 |
    // 32 = 33.
    if (layer >= 0) mask |= Of(layer);
  }
  return mask;
}

}  // namespace gridlot
