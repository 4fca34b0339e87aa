/*
 * Reads the build list, then puts its scenes through one SceneBuilder in list order, adding the
 * outcome to whatever text the report already holds. A list that cannot be read, is empty or lacks
 * the start scene fails before any scene is parsed.
 */
#include "engine/data/SceneCheck.hpp"

#include <vector>

#include "engine/data/SceneBuilder.hpp"
#include "engine/data/SceneDocument.hpp"
#include "engine/data/SceneList.hpp"

namespace engine {

bool CheckAllScenes(World& scratchWorld, const std::filesystem::path& assetsRoot, std::string& report) {
  SceneList list;
  std::string error;
  const std::filesystem::path listFile = assetsRoot / "scenes" / "build.json";
  if (!list.Load(listFile, error)) {
    report += error + "\n";
    return false;
  }
  // An empty list would also fail the start scene test below; testing it first gives the plainer
  // message.
  if (list.count() == 0) {
    report += listFile.generic_string() + ": the build lists no scenes\n";
    return false;
  }
  if (!list.Contains(SceneList::kStartScene)) {
    report += listFile.generic_string() + ": the start scene \"" + std::string(SceneList::kStartScene) +
              "\" is not in the list; the game begins with it\n";
    return false;
  }
  SceneBuilder builder(scratchWorld);
  for (const std::string& name : list.names()) {
    // No prefab cache is passed, so each scene reads the prefabs it uses from disk again.
    const SceneDocument document = SceneDocument::Load(assetsRoot, name);
    std::vector<std::string> errors;
    if (!builder.Check(document, errors)) {
      report += "scene \"" + name + "\": bad\n";
      for (const std::string& line : errors) report += "  " + line + "\n";
      return false;
    }
    report += "scene \"" + name + "\": ok\n";
  }
  return true;
}

}  // namespace engine
