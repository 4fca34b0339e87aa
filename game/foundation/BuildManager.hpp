#pragma once
// Which platform this build is for. The start value is Android; the command line's --platform
// sets it before the first scene loads, and nothing changes it during a run.
#include "game/foundation/Vocabulary.hpp"

namespace game {

class BuildManager {
 public:
  static bool IsPhone();
  static bool IsPhone(EPlatformType platform);
  static bool IsIOS();
  static bool IsAndroid();

  static EPlatformType targetPlatform;
};

}  // namespace game
