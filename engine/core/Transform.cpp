#include "engine/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.hpp"

namespace engine {

Transform* Transform::parent() const {
  Object* parentObject = owner_->parent();
  return parentObject ? &parentObject->transform() : nullptr;
}

void Transform::MarkDirty() {
  ++changeCount_;
  if (watcher_) watcher_->OnTransformChanged();
  // Only LocalToWorld makes a transform up to date, and it does its ancestors first: below a
  // dirty transform everything is dirty, counted and told already.
  if (dirty_) return;
  dirty_ = true;
  for (Object* child : owner_->children()) child->transform().MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& position) {
  localPosition_ = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
  localScale_ = scale;
  MarkDirty();
}

void Transform::SetLocal(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  localScale_ = scale;
  MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
  if (!dirty_) return localToWorld_;
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (const Transform* p = parent()) {
    localToWorld_ = p->LocalToWorld() * local;
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
  return localToWorld_;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::position() const {
  if (!dirty_) return Vec3(localToWorld_[3]);
  // The matrix's last column alone, summed in the order the full product sums it so the answer
  // is bit for bit the same; the transform stays dirty, its ancestors are brought up to date.
  // The local matrix's column holds the position plus zeros, which turns a -0 into +0.
  const Vec3 local = localPosition_ + 0.0f;
  const Transform* p = parent();
  if (!p) return local;
  const Mat4& parentToWorld = p->LocalToWorld();
  return Vec3(parentToWorld[0] * local.x + parentToWorld[1] * local.y + parentToWorld[2] * local.z +
              parentToWorld[3]);
}

Quat Transform::rotation() const {
  if (!dirty_) return worldRotation_;
  // Without the matrix, by the formula LocalToWorld uses; the ancestors are brought up to date.
  const Transform* p = parent();
  if (!p) return localRotation_;
  p->LocalToWorld();
  return glm::normalize(p->worldRotation_ * localRotation_);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Quat Transform::ParentRotation() const {
  const Transform* p = parent();
  return p ? p->rotation() : IdentityRotation();
}

void Transform::SetPosition(const Vec3& position) {
  const Transform* p = parent();
  localPosition_ = p ? Vec3(p->WorldToLocal() * Vec4(position, 1.0f)) : position;
  MarkDirty();
}

void Transform::SetRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(glm::inverse(ParentRotation()) * rotation);
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  const Transform* p = parent();
  localPosition_ = p ? Vec3(p->WorldToLocal() * Vec4(position, 1.0f)) : position;
  localRotation_ = glm::normalize(glm::inverse(ParentRotation()) * rotation);
  MarkDirty();
}

Vec3 Transform::forward() const { return rotation() * kForward; }
Vec3 Transform::right() const { return rotation() * kRight; }
Vec3 Transform::up() const { return rotation() * kUp; }

void Transform::SetForward(const Vec3& direction) { SetRotation(LookRotation(direction, kUp)); }

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

}  // namespace engine
