#pragma once
// How a mesh is shaded: the shader kind, a base colour (multiplied with the mesh's vertex
// colours) and named float and vector properties that special shaders read ("_FogRadius",
// "_Player1_Pos", "_ColorAlpha" for the dark overlay). Materials are shared between renderers:
// changing a shared material changes every object that uses it.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/math.h"

namespace gridlot {

enum class ShaderKind {
  Lit,          // opaque, key + fill + ambient light, casts into the depth buffer
  Unlit,        // opaque, colour as given (lane paint, glowing lights)
  Transparent,  // lit and alpha blended after the opaque pass, farthest first
  DarkOverlay,  // blended darkness with a round lit hole: "_FogRadius", "_FogMaxRadius", "_Player1_Pos", "_ColorAlpha"
  ShadowBlob,   // soft dark spot on the ground; the mesh is a unit plane scaled by its transform
};

class Material {
 public:
  explicit Material(ShaderKind kind = ShaderKind::Lit, Color color = Color::White()) : kind_(kind), color_(color) {}

  ShaderKind kind() const { return kind_; }
  void SetKind(ShaderKind kind) { kind_ = kind; }
  bool isTransparent() const {
    return kind_ == ShaderKind::Transparent || kind_ == ShaderKind::DarkOverlay || kind_ == ShaderKind::ShadowBlob;
  }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  // Later renders draw on top within the transparent pass (the engine's render queue).
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  // The property's value, or `fallback` when it was never set.
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  void SetVector(const std::string& name, Vector4 value) { vectors_[name] = value; }
  void SetVector(const std::string& name, Vector3 value) { vectors_[name] = {value.x, value.y, value.z, 0}; }
  Vector4 GetVector(const std::string& name, Vector4 fallback = {}) const;
  // A colour property is a vector (r, g, b, a).
  void SetColor(const std::string& name, Color value) { vectors_[name] = {value.r, value.g, value.b, value.a}; }
  Color GetColor(const std::string& name, Color fallback = Color::White()) const;
  // Whether the property was set as a float or a vector.
  bool HasProperty(const std::string& name) const { return floats_.count(name) || vectors_.count(name); }

  // A copy that can be changed without touching this one.
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  ShaderKind kind_;
  Color color_;
  int renderQueue_ = 0;
  std::map<std::string, float> floats_;
  std::map<std::string, Vector4> vectors_;
};

using SharedMaterial = std::shared_ptr<Material>;
inline SharedMaterial MakeMaterial(ShaderKind kind, Color color = Color::White()) {
  return std::make_shared<Material>(kind, color);
}

}  // namespace gridlot
