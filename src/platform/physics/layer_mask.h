#pragma once
// Layer masks: bit n stands for layer n (0..31). Layers can be given names for GetMask.
#include <initializer_list>
#include <string>
#include <string_view>

namespace gridlot {

struct LayerMask {
  int value = 0;

  static constexpr int Of(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
  static constexpr bool Contains(int mask, int layer) { return (mask & Of(layer)) != 0; }
  static constexpr int GetMask(std::initializer_list<int> layers) {
    int mask = 0;
    for (int layer : layers) mask |= Of(layer);
    return mask;
  }
  // Names not known are skipped. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
  // 4 "Water", 5 "UI"; the application may name the others.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int NameToLayer(std::string_view name);  // -1 when no layer has the name
  static std::string LayerToName(int layer);       // empty when unnamed
  static void SetLayerName(int layer, std::string name);
};

}  // namespace gridlot
