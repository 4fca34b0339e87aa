#pragma once
// Local placement of an object relative to its parent, with the world matrix cached behind a
// dirty flag that a change pushes down the subtree.
#include "engine/core/Math.hpp"

namespace engine {

class Object;

// Told, inside the change, of every change of a transform it watches or of one of its ancestors;
// a system keeps a list of what moved instead of asking every transform.
class TransformWatcher {
 public:
  virtual void OnTransformChanged() = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return *owner_; }
  Transform* parent() const;

  // Local placement
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& position);
  void SetLocalRotation(const Quat& rotation);
  void SetLocalScale(const Vec3& scale);
  void SetLocal(const Vec3& position, const Quat& rotation, const Vec3& scale);

  // World placement
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

  // Directions of the world rotation: forward = rotation * (0, 0, 1).
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  // Turns the object so that its forward is `direction` (its up stays as close to +y as it can).
  void SetForward(const Vec3& direction);

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  // Bumped on every change of this transform, and on every change of an ancestor made while this
  // one is up to date: read together with the placement, a count differs after any later move.
  unsigned long long changeCount() const { return changeCount_; }
  // One watcher per transform (nullptr: none); it must outlive its place here or take itself off.
  void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
  TransformWatcher* watcher() const { return watcher_; }

 private:
  friend class Object;
  void MarkDirty();
  Quat ParentRotation() const;

  Object* owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool dirty_ = true;
  unsigned long long changeCount_ = 0;
  TransformWatcher* watcher_ = nullptr;
};

}  // namespace engine
