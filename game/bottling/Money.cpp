#include "game/bottling/Money.hpp"

#include <cstring>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bottling/BallisticVelocity.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/util/Glide.hpp"

namespace game {

void Money::Describe(engine::TypeBuilder<Money>& type) {
  type.Name("Money");
  type.Field("rigidbody", &Money::rigidbody);
  type.Field("collider", &Money::collider);
  type.Field("degreesPerSecond", &Money::degreesPerSecond);
  type.Field("amplitude", &Money::amplitude);
  type.Field("frequency", &Money::frequency);
}

namespace {
// Every bill that has had its onCreate and is not yet gone, of every world, in the order they
// came: a thrown copy is also the newest root of its world.
std::vector<Money*>& ListedBills() {
  static std::vector<Money*> bills;
  return bills;
}
}  // namespace

Money::~Money() {
  if (listed_.value) std::erase(ListedBills(), this);
}

void Money::onCreate() {
  if (listed_.value) return;
  listed_.value = true;
  ListedBills().push_back(this);
}

void Money::onFrame() {
  if (canMoveTowardsPlayer) return;
  const float degrees = world().time().deltaTime * degreesPerSecond;
  if (!hasSpin_ || std::memcmp(&degrees, &spinDegrees_, sizeof degrees) != 0) {
    spinTurn_ = engine::EulerDegrees({0.0f, degrees, 0.0f});
    spinDegrees_ = degrees;
    hasSpin_ = true;
  }
  transform().SetRotation(spinTurn_ * transform().rotation());
}

void Money::onPhysicsStep() {
  const Player* avatar = Player::singleton.get();
  const PlayerBackpack* backpack = avatar ? avatar->backpack.get() : nullptr;
  if (!backpack) return;
  const bool completed = Level::IsCurrentCompleted();
  const bool inReach = caught_ || glm::distance(transform().position(), avatar->transform().position()) <= kReachDistance;
  if (!inReach && !completed) {
    SetDrawn(false);
    return SettleWhenAtRest();
  }
  SetDrawn(true);
  const float step = kDrawSpeed * world().time().fixedDeltaTime;
  const engine::Transform& target = backpack->transform();
  transform().SetPosition(engine::MoveTowards(transform().position(), target.position(), step));
  transform().SetRotation(engine::RotateTowards(transform().rotation(), target.rotation(), step));
  if (glm::distance(transform().position(), target.position()) <= kCollectDistance) {
    if (Credit()) SoundManager::PlayCueOf(&SoundManager::coinSound);
    world().Destroy(object());
  }
}

// Let go, a drawn bill falls and lies where physics puts it, and may settle again.
void Money::SetDrawn(bool drawn) {
  if (drawn == canMoveTowardsPlayer) return;
  canMoveTowardsPlayer = drawn;
  if (!thrown_) return;
  SetGliding(rigidbody.get(), collider.get(), drawn);
  hasLanded_ = settled_ = false;
}

// A bill lying still only spins: it leaves the simulation (kinematic, where it lies), so a yard
// full of bills costs no contact work per step.
void Money::SettleWhenAtRest() {
  if (!thrown_ || settled_ || !hasLanded_ || !rigidbody) return;
  if (glm::length(rigidbody->velocity()) > kRestSpeed) return;
  settled_ = true;
  rigidbody->SetKinematic(true);
}

// A bill that lands on the avatar itself (its head or shoulders lie beyond reach of its feet) is
// caught: it goes to the backpack from there, however the avatar moves.
void Money::onContact(const engine::Contact& contact) {
  hasLanded_ = true;
  if (contact.other && contact.other->object().GetComponent<Player>()) caught_ = true;
}

bool Money::Credit() {
  if (credited_) return false;
  credited_ = true;
  Profile::instance().AddDollars(kValue);
  return true;
}

void Money::onDestroyed() {
  if (listed_.value) std::erase(ListedBills(), this);
  listed_.value = false;
  if (thrown_ && Profile::HasInstance()) Credit();
}

std::vector<const Money*> Money::BillsInScene(const engine::World& world) {
  std::vector<const Money*> bills;
  BillsInScene(world, bills);
  return bills;
}

void Money::BillsInScene(const engine::World& world, std::vector<const Money*>& bills) {
  bills.clear();
  for (const Money* bill : ListedBills()) {
    const engine::Object& object = bill->object();
    if (&object.world() != &world || object.parent() || object.IsDestroyed() || !object.activeInHierarchy()) continue;
    // The first bill component of its object, as a look at the object would find.
    if (object.GetComponent<Money>() == bill) bills.push_back(bill);
  }
}

void Money::FireAtPoint(const engine::Vec3& position) {
  thrown_ = true;
  if (!rigidbody) return;
  rigidbody->SetKinematic(false);
  rigidbody->SetVelocity(BallisticVelocity(position, kLaunchAngle));
}

engine::Vec3 Money::BallisticVelocity(const engine::Vec3& target, float angleDegrees) const {
  return game::BallisticVelocity(transform().position(), target, angleDegrees, GravityLength(world()));
}

}  // namespace game
