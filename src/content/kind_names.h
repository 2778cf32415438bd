#pragma once
// The names of the shipped car and obstacle kinds (assets/kinds.json). Levels refer to kinds by
// name; code that treats a kind by name (the bollards, the generator's palette, the preview lot)
// spells it through here, so a renamed kind is one edit.
namespace gridlot::kind_name {

inline constexpr char kCar1x2[] = "Car1x2";
inline constexpr char kCar1x3[] = "Car1x3";
inline constexpr char kBus2x3[] = "Bus2x3";
inline constexpr char kVip1x2[] = "VIP1x2";
inline constexpr char kAmbulance1x2[] = "Ambulance1x2";

inline constexpr char kCone1x1[] = "Cone1x1";
inline constexpr char kBarrier1x3[] = "Barrier1x3";
inline constexpr char kRobot1x1[] = "Robot1x1";
inline constexpr char kArrow1x1[] = "Arrow1x1";
// The plain bollard never blocks; the hint solver leaves free every kind whose name contains it.
inline constexpr char kBollard3x1[] = "Bollard_3x1";
inline constexpr char kBollardGreen3x1[] = "BollardGreen_3x1";
inline constexpr char kBollardRed3x1[] = "BollardRed_3x1";

}  // namespace gridlot::kind_name
