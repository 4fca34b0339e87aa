#pragma once
// Small scenes built in code: a World with its PhysicsWorld, helpers that place grounds, bodies
// and triggers, and a component that records every trigger and contact hook it hears.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine::test {

// Records hooks as "enter Name", "exit Name", "contact Name Tag".
class EventLog : public Component {
 public:
  void onVolumeEntered(Collider& other) override { events.push_back("enter " + other.object().name()); }
  void onVolumeExited(Collider& other) override { events.push_back("exit " + other.object().name()); }
  void onContact(const Contact& contact) override {
    events.push_back("contact " + contact.other->object().name() + " " + std::string(contact.otherTag));
  }
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

struct PhysicsScene {
  World world;
  PhysicsWorld physics{world};

  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) world.StepPhysics();
  }

  // A static box tagged "Ground" whose top face is at y = 0.
  Object& AddGround(const Vec3& size = Vec3(40.0f, 1.0f, 40.0f)) {
    Object& ground = world.CreateObject("Ground");
    ground.SetTag("Ground");
    ground.transform().SetPosition(Vec3(0.0f, -size.y * 0.5f, 0.0f));
    ground.AddComponent<BoxCollider>().size = size;
    return ground;
  }

  Object& AddSphereBody(const std::string& name, const Vec3& position, float radius = 0.5f) {
    Object& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<SphereCollider>().radius = radius;
    object.AddComponent<Rigidbody>();
    return object;
  }

  Object& AddTriggerBox(const std::string& name, const Vec3& position, const Vec3& size = Vec3(2.0f)) {
    Object& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    object.AddComponent<EventLog>();
    return object;
  }

  // A kinematic body with a collider of type C, moved by setting its transform.
  template <class C>
  Object& AddKinematic(const std::string& name, const Vec3& position) {
    Object& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<C>();
    object.AddComponent<Rigidbody>().isKinematic = true;
    return object;
  }

  static Events& LogOf(Object& object) { return object.GetComponent<EventLog>()->events; }
};

}  // namespace engine::test
