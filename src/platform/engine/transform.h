/*
 * Declares the affine matrix and the transform node that form the scene hierarchy. A Transform
 * stores its local values and links to parent and children; the world-space accessors derive their
 * results from that chain when called. Changes pass through the setters or SetParent, which raise
 * a version number that other code can compare with one it saved earlier. The links are plain
 * pointers and own nothing.
 */
#pragma once
// Position, rotation and scale of a game object, relative to its parent.
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace gridlot {

class GameObject;

// A 4x4 affine matrix, column-major (m[column][row]), enough for world transforms.
struct Matrix4x4 {
  // Starts as the identity. InverseAffine relies on this for its bottom row and for its result
  // when no inverse exists.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  Matrix4x4 operator*(const Matrix4x4& other) const;
  Vector3 MultiplyPoint(Vector3 point) const;
  Vector3 MultiplyVector(Vector3 vector) const;
  // Valid only for matrices whose bottom row is 0, 0, 0, 1, as TRS builds them.
  Matrix4x4 InverseAffine() const;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  // Parent and children hold this object's address, so a copy would carry links that nobody else
  // knows of.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vector3 value);
  void SetLocalRotation(Quaternion value);
  void SetLocalScale(Vector3 value);
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  Vector3 lossyScale() const;
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 world_position, Quaternion world_rotation);

  // These three axes come from rotation alone, so they are not stretched by scale.
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  void Translate(Vector3 world_delta) { SetPosition(position() + world_delta); }
  void Rotate(Vector3 euler_degrees);  // about the object's own axes
  void LookAt(Vector3 world_target, Vector3 world_up = Vector3::up());

  Matrix4x4 localToWorldMatrix() const;
  // Rebuilds and inverts the whole chain on each call; to convert many points, keep the matrix in
  // a local variable.
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
  Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
  // Applies rotation only, so length is kept, whereas TransformPoint also applies scale and
  // translation.
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  // Keeps the world pose when `keep_world` (the engine default), else the local values.
  void SetParent(Transform* new_parent, bool keep_world = true);
  // A live reference: SetParent on a child edits this list, so copy it before re-parenting
  // children in a loop.
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Throws std::out_of_range for a bad index; a negative one converts to a huge unsigned value and
  // throws too.
  Transform* GetChild(int index) const { return children_.at(index); }
  Transform* Find(const std::string& name) const;  // direct child by name
  bool IsChildOf(const Transform* ancestor) const;

  // Bumped on every change of this transform or an ancestor: lets physics sync lazily.
  unsigned long version() const { return version_; }

 private:
  // Must follow each write to a local value or to parent_, or readers comparing versions will miss
  // the change.
  void Changed();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_{1, 1, 1};
  unsigned long version_ = 0;
};

}  // namespace gridlot
