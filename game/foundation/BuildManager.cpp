/*
 * Answers platform questions from one static value, which starts as Android; the overload taking a
 * platform tests its argument instead and leaves that value alone.
 */
#include "game/foundation/BuildManager.hpp"

#include "game/util/Extensions.hpp"

namespace game {

EPlatformType BuildManager::targetPlatform = EPlatformType::Android;

bool BuildManager::IsPhone() { return IsPhone(targetPlatform); }
bool BuildManager::IsPhone(EPlatformType platform) {
  return Extensions::In(platform, {EPlatformType::IOS, EPlatformType::Android});
}
bool BuildManager::IsIOS() { return targetPlatform == EPlatformType::IOS; }
bool BuildManager::IsAndroid() { return targetPlatform == EPlatformType::Android; }

}  // namespace game
