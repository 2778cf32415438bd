#pragma once
// Names of what occupies a cell, as small codes standing for the ID texts of one solve
// ("M_(3, 4)", "O_(2, 7)", "BollardGreen_3x1(5, 1)"). The search only asks whether a text
// contains "M", "O_", "Bollard", "Green" or "Red"; the kind of a code answers that.
#include <cstdint>

namespace gridlot {

using NameCode = uint16_t;  // 0 stands for the empty text (a free cell)

enum class NameKind : uint8_t { Empty, Car, PlainObstacle, GreenBollard, RedBollard };

inline bool ContainsM(NameKind kind) { return kind == NameKind::Car; }
inline bool ContainsO_(NameKind kind) { return kind == NameKind::PlainObstacle; }
inline bool ContainsBollard(NameKind kind) { return kind == NameKind::GreenBollard || kind == NameKind::RedBollard; }
inline bool ContainsGreen(NameKind kind) { return kind == NameKind::GreenBollard; }
inline bool ContainsRed(NameKind kind) { return kind == NameKind::RedBollard; }

}  // namespace gridlot
