/*
 * Implements the affine matrix arithmetic and the transform hierarchy built on it. Only local
 * values are stored; world position, rotation, scale and matrices are worked out by walking up the
 * parent chain on each call, so their cost grows with depth. World setters convert their argument
 * into the parent's frame and go through the local setters, which bump the version of the whole
 * subtree. SetParent keeps the parent and child links in step and can preserve the world pose
 * across the move.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/game_object.h"

namespace gridlot {

// Each of the first three columns is a scaled local axis after rotation, so a point is scaled
// first, then rotated, then moved by the fourth column.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 result;
  Vector3 axes[3] = {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0},
                     rotation * Vector3{0, 0, scale.z}};
  for (int column = 0; column < 3; ++column) {
    result.m[column][0] = axes[column].x;
    result.m[column][1] = axes[column].y;
    result.m[column][2] = axes[column].z;
    result.m[column][3] = 0;
  }
  result.m[3][0] = position.x;
  result.m[3][1] = position.y;
  result.m[3][2] = position.z;
  result.m[3][3] = 1;
  return result;
}

// The product applies `other` first and this matrix second, which is why world matrices are built
// as parent * local.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const {
  Matrix4x4 result;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k][row] * other.m[column][k];
      result.m[column][row] = sum;
    }
  }
  return result;
}

// Assumes a bottom row of 0, 0, 0, 1, so there is no divide by w.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, so a direction or offset is turned and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
  // Inverse of the 3x3 part by cofactors, then the translation.
  float a = m[0][0], b = m[1][0], c = m[2][0];
  float d = m[0][1], e = m[1][1], f = m[2][1];
  float g = m[0][2], h = m[1][2], i = m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Matrix4x4 result;
  // A matrix that flattens space has no inverse, so the identity is returned. A zero scale on one
  // axis does this, and so does a uniform scale of 1e-7, whose determinant is about 1e-21.
  if (std::fabs(det) < 1e-20f) return result;
  float inv = 1.0f / det;
  float r00 = (e * i - f * h) * inv, r01 = (c * h - b * i) * inv, r02 = (b * f - c * e) * inv;
  float r10 = (f * g - d * i) * inv, r11 = (a * i - c * g) * inv, r12 = (c * d - a * f) * inv;
  float r20 = (d * h - e * g) * inv, r21 = (b * g - a * h) * inv, r22 = (a * e - b * d) * inv;
  result.m[0][0] = r00; result.m[1][0] = r01; result.m[2][0] = r02;
  result.m[0][1] = r10; result.m[1][1] = r11; result.m[2][1] = r12;
  result.m[0][2] = r20; result.m[1][2] = r21; result.m[2][2] = r22;
  Vector3 t{m[3][0], m[3][1], m[3][2]};
  // The inverse must undo the move in the unrotated, unscaled frame. With scale 2 and x
  // translation 6 this gives -3, so world x 10 maps to 10 * 0.5 - 3 = 2.
  result.m[3][0] = -(r00 * t.x + r01 * t.y + r02 * t.z);
  result.m[3][1] = -(r10 * t.x + r11 * t.y + r12 * t.z);
  result.m[3][2] = -(r20 * t.x + r21 * t.y + r22 * t.z);
  return result;
}

// Descendants are bumped too, because their world pose depends on this transform even though their
// local values stay the same.
void Transform::Changed() {
  ++version_;
  for (Transform* child : children_) child->Changed();
}

void Transform::SetLocalPosition(Vector3 value) {
  localPosition_ = value;
  Changed();
}

void Transform::SetLocalRotation(Quaternion value) {
  // Normalising here stops rounding error from building up when Rotate multiplies onto the stored
  // value again and again.
  localRotation_ = value.normalized();
  Changed();
}

void Transform::SetLocalScale(Vector3 value) {
  localScale_ = value;
  Changed();
}

Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate under a rotated
// child. With parent scale (2, 1, 1) and a child turned 90 degrees about z, it still reports 2 on
// the child's x, though that axis now lies along the parent's y.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vector3 world_position, Quaternion world_rotation) {
  SetPosition(world_position);
  SetRotation(world_rotation);
}

void Transform::Rotate(Vector3 euler_degrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  SetLocalRotation(localRotation_ * Quaternion::Euler(euler_degrees));
}

void Transform::LookAt(Vector3 world_target, Vector3 world_up) {
  Vector3 direction = world_target - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation is left as it is.
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, world_up));
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// A null parent detaches the transform to the root. The new parent must not be this transform or
// one of its descendants, because the upward walks end only at a null parent.
void Transform::SetParent(Transform* new_parent, bool keep_world) {
  assert(new_parent != this && "a transform cannot be its own parent");
  if (new_parent == parent_) return;
  assert(!(new_parent && new_parent->IsChildOf(this)) && "parenting would make a cycle");
  // The world pose has to be read before the links change, since these getters go through parent_.
  Vector3 world_position = position();
  Quaternion world_rotation = rotation();
  Vector3 world_scale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = new_parent;
  if (parent_) parent_->children_.push_back(this);
  gameObject_->ForgetActiveInHierarchy();
  if (keep_world) {
    SetPosition(world_position);
    SetRotation(world_rotation);
    Vector3 parent_scale = parent_ ? parent_->lossyScale() : Vector3::one();
    // An axis on which the new parent's scale is almost zero cannot be divided out, so it takes
    // the world scale unchanged. Otherwise world scale 3 under parent scale 2 becomes local 1.5.
    auto divide = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    localScale_ = {divide(world_scale.x, parent_scale.x), divide(world_scale.y, parent_scale.y),
                   divide(world_scale.z, parent_scale.z)};
  }
  // Needed in both cases: without keep_world no setter has run, and with it localScale_ was
  // written directly.
  Changed();
  gameObject_->OnParentChanged();
}

// Returns the first match in child order, or null; grandchildren are not searched.
Transform* Transform::Find(const std::string& name) const {
  for (Transform* child : children_) {
    if (child->gameObject()->name == name) return child;
  }
  return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself. A null ancestor gives
// false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

}  // namespace gridlot
