#pragma once
// The rack of bottle slots the avatar carries. A slot is free (Empty, hidden), claimed (type set
// while a bottle flies to it, still hidden) or carried (type set and shown). The rack model shows
// while any slot is claimed or carried: that is what the game reads as holding bottles.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/bottling/BottlePlaceholder.hpp"

namespace game {

class CarryBox : public engine::Component {
 public:
  // Hooks
  // Gathers the slots active under content, in hierarchy order.
  void onCreate() override;
  void onBegin() override;
  // The rack shows while bottles are held; rack and slots hide once the level is complete.
  void onFrame() override;

  // Slots
  void Clear();
  // Shows a slot of this box once its flying bottle arrived; its type is left as it is. A slot
  // freed meanwhile stays hidden: a slot shows a bottle exactly when it holds one.
  void AddBottle(BottlePlaceholder* targetBottle);
  // Frees and hides a slot of this box.
  void RemoveBottle(BottlePlaceholder* targetBottle);

  // Queries (scan the slots in order; claimed slots count as taken)
  bool HasBottles() const;
  BottlePlaceholder* GetEmptyBottle() const;
  BottlePlaceholder* GetFirstBottle() const;
  // The first slot whose bottle has arrived (taken and shown): the only kind that can be thrown.
  BottlePlaceholder* GetFirstCarriedBottle() const;
  bool IsFull() const;
  // Slots taken (claimed ones too), and all the slots there are.
  std::int32_t GetBottleCount() const;
  std::int32_t GetCapacity() const { return static_cast<std::int32_t>(placeholders.size()); }
  // By visibility, not by type.
  bool IsEmpty() const;

  engine::Handle<engine::Object> box;
  engine::Handle<engine::Transform> content;
  std::vector<engine::Handle<BottlePlaceholder>> placeholders;

  static void Describe(engine::TypeBuilder<CarryBox>& type);

 private:
  bool IsSlot(const BottlePlaceholder* candidate) const;
};

}  // namespace game
