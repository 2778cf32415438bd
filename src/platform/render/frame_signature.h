#pragma once
// A 64-bit digest of everything a frame would send to the GPU (instance data, meshes, uniforms,
// interface vertices, settings), so that a frame equal to the one on screen need not be drawn.
// Equal inputs give equal pixels; a collision would only keep an old frame for one tick.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace gridlot {

class FrameSignature {
 public:
  void AddBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      Mix(word);
    }
    uint64_t tail = size;
    for (; i < size; ++i) tail = (tail << 8) | bytes[i];
    Mix(tail);
  }
  // Only for types without padding, whose every byte is set.
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    AddBytes(&value, sizeof value);
  }
  uint64_t value() const { return hash_ ^ (hash_ >> 31); }

 private:
  void Mix(uint64_t word) {
    hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
    hash_ ^= hash_ >> 29;
  }
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace gridlot
