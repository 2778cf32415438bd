/*
 * Looks up named material properties in two maps, one for floats and one for vectors, giving the
 * caller's fallback for a missing name without adding an entry.
 */
#include "platform/engine/material.h"

namespace gridlot {

float Material::GetFloat(const std::string& name, float fallback) const {
  auto found = floats_.find(name);
  return found == floats_.end() ? fallback : found->second;
}

Vector4 Material::GetVector(const std::string& name, Vector4 fallback) const {
  auto found = vectors_.find(name);
  return found == vectors_.end() ? fallback : found->second;
}

// Colours share the vector map, so a value stored with SetVector reads back here as r, g, b, a.
Color Material::GetColor(const std::string& name, Color fallback) const {
  auto found = vectors_.find(name);
  if (found == vectors_.end()) return fallback;
  return {found->second.x, found->second.y, found->second.z, found->second.w};
}

}  // namespace gridlot
