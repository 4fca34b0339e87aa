/*
 * Turns a strike into a timed shake and a batch of falling fruits. DropFruit starts OnHit, then
 * hands the first children of the container to Fruit::Drop, which unparents them. Fruit::OnRespawn
 * parents them back, so HasFruits simply follows the hierarchy and no counter has to be kept in
 * step.
 */
#include "game/orchard/Bush.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/orchard/Fruit.hpp"

namespace game {

void Bush::Describe(engine::TypeBuilder<Bush>& type) {
  type.Name("Bush");
  type.Field("animator", &Bush::animator);
  type.Field("fruits", &Bush::fruits);
  type.Field("leaves", &Bush::leaves);
  type.Operation("DropFruit", &Bush::DropFruit);
}

void Bush::onBegin() {
  if (leaves) leaves->Stop();
}

void Bush::DropFruit() {
  StartSequence(OnHit());
  if (!fruits) return;
  // Copied first: each drop takes its fruit out of the container.
  const std::vector<engine::Object*>& hanging = fruits->object().children();
  // The smaller number wins: with 6 hanging, one strike releases 4 and the next the remaining 2.
  const std::size_t count = std::min<std::size_t>(hanging.size(), kFruitsPerStrike);
  const std::vector<engine::Object*> released(hanging.begin(), hanging.begin() + static_cast<std::ptrdiff_t>(count));
  for (engine::Object* fruit : released) {
    if (auto* component = fruit->GetComponent<Fruit>()) component->Drop();
  }
}

engine::Sequence Bush::OnHit() {
  if (leaves) leaves->Play();
  if (animator) animator->SetBool("Shake", true);
  co_await engine::WaitForSeconds{kShakeSeconds};
  if (animator) animator->SetBool("Shake", false);
  if (leaves) leaves->Stop();
}

bool Bush::HasFruits() const { return fruits && !fruits->object().children().empty(); }

}  // namespace game
