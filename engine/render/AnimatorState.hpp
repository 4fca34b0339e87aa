#pragma once
// One state of an animator's controller: plays `clip` while the boolean parameter `when` is
// true; a state with `when` empty is the default.
#include <string>

#include "engine/core/FieldCodecs.hpp"
#include "engine/render/AnimationClip.hpp"

namespace engine {

struct AnimatorState {
  static void Describe(RecordBuilder<AnimatorState>& record) {
    record.Field("when", &AnimatorState::when);
    record.Field("clip", &AnimatorState::clip);
  }

  std::string when;
  AssetRef<AnimationClip> clip;
};

}  // namespace engine
