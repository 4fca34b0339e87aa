// The bot plays Levels 1 to 6 in-process at five screen shapes. At each level's first frame no
// world label on the screen is cut by its edge or lies under the HUD; at every game second,
// while the avatar stands in a press's volume its panel, and while it stands on the truck's pad
// the order board and the truck, are wholly on the screen and clear of the HUD.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BotPlaythrough.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/OverlayDump.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiGraphic.hpp"
#include "game/bottling/DropOffArea.hpp"
#include "game/bottling/Pickup.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerInteraction.hpp"
#include "game/player/PlayerLook.hpp"

namespace {

namespace fs = std::filesystem;

// With a fixed step of 1/60 s, every 60th frame is one game second.
constexpr int kFramesPerSecond = testing_support::kPlayFramesPerSecond;
// Sets how many levels the bot is asked to play and how many the printed figures cover. The list
// of finished levels expected by the test is written out separately and has to change with it.
constexpr int kLevels = 6;
// Rounding of a rectangle that touches the screen's edge exactly.
constexpr float kSlack = 0.5f;
// Every text, on the overlay and on world labels, is at least this tall in logical pixels.
constexpr float kLeastTextHeight = 12.0f;

// Sizes in logical pixels; phones draw at their browser's pixel ratio.
struct ScreenShape {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores, and no
  // two shapes may share one.
  const char* name;
  // The playthrough multiplies this by the pixel ratio: 390x844 at ratio 3 is drawn at 1170x2532.
  // The checks divide measured rectangles by the ratio again, so they compare in these units.
  engine::Vec2 size;
  float pixelRatio;
};

const ScreenShape kShapes[] = {
    {"Landscape1280x720", {1280, 720}, 1.0f},     {"Landscape1920x1080", {1920, 1080}, 1.0f},
    {"Portrait720x1280", {720, 1280}, 1.0f},      {"PhoneLandscape844x390Ratio2", {844, 390}, 2.0f},
    {"PhonePortrait390x844Ratio3", {390, 844}, 3.0f},
};

// The comparisons are strict, so rectangles that only touch do not overlap: one ending at x 10 and
// one starting at x 10 are clear of each other.
bool Overlaps(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

// On a screen 390 wide a right edge at 390.4 still passes and one at 390.6 does not. The rectangle
// must already be in logical pixels, like the screen.
bool Inside(const engine::UiRect& rect, engine::Vec2 screen) {
  return rect.min().x >= -kSlack && rect.min().y >= -kSlack && rect.max().x <= screen.x + kSlack &&
         rect.max().y <= screen.y + kSlack;
}

// For messages only: the casts drop the fraction, so a fault of less than a pixel may look as if
// it fitted.
std::string Describe(const engine::UiRect& rect) {
  std::ostringstream out;
  out << "(" << static_cast<int>(rect.position.x) << ", " << static_cast<int>(rect.position.y) << ", "
      << static_cast<int>(rect.size.x) << "x" << static_cast<int>(rect.size.y) << ")";
  return out.str();
}

// Looks at the root objects alone, not their children, and returns null when none has the name.
engine::Object* FindRoot(const engine::World& world, const std::string& name) {
  for (engine::Object* root : world.roots()) {
    if (root->name() == name) return root;
  }
  return nullptr;
}

// The HUD in logical pixels: every drawn element under the overlay's HUD, and the settings cog.
std::vector<engine::UiRect> HudRects(const engine::World& world, const engine::UiSystem& ui) {
  std::vector<engine::UiRect> rects;
  engine::Object* overlay = FindRoot(world, "Overlay");
  if (!overlay) return rects;
  for (const char* part : {"HUD", "Settings/Cog"}) {
    engine::Object* top = overlay->Find(part);
    if (!top || !top->activeInHierarchy()) continue;
    for (const engine::UiGraphic* graphic : top->GetComponentsInChildren<engine::UiGraphic>()) {
      if (!graphic->enabled || !graphic->object().activeInHierarchy()) continue;
      // The rectangle comes in drawing pixels; dividing by the ratio below brings it to the units
      // of the label rectangles.
      const engine::UiRect rect = engine::ScreenRectOf(graphic->object(), ui.screenSize());
      const float ratio = ui.pixelRatio();
      // Empty graphics are dropped because Overlaps would count a rectangle of no size lying
      // inside a label as covering it.
      if (rect.size.x > 0.0f && rect.size.y > 0.0f) rects.push_back({rect.position / ratio, rect.size / ratio});
    }
  }
  return rects;
}

// The truck's meshes, projected: the box around them on the screen, in logical pixels.
engine::UiRect TruckOnScreen(const engine::Camera& camera, float pixelRatio, bool& ahead) {
  // The box starts inside out, so the first projected corner replaces both ends.
  engine::Vec2 low(1e9f), high(-1e9f);
  ahead = true;
  const game::Level* level = game::Level::singleton.get();
  if (!level || !level->pickup) return {};
  for (const engine::MeshRenderer* renderer : level->pickup->object().GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!renderer->object().activeInHierarchy() || !renderer->mesh) continue;
    const engine::Mesh& mesh = *renderer->mesh.asset;
    const engine::Mat4& toWorld = renderer->transform().LocalToWorld();
    // The three bits of the counter choose the low or high bound per axis: corner 5, binary 101,
    // takes the high x, the low y and the high z. Projecting all eight corners gives a box that
    // holds the whole mesh, perhaps with some room to spare.
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vec3 local((corner & 1) ? mesh.boundsMax().x : mesh.boundsMin().x,
                               (corner & 2) ? mesh.boundsMax().y : mesh.boundsMin().y,
                               (corner & 4) ? mesh.boundsMax().z : mesh.boundsMin().z);
      const engine::Vec3 at = camera.WorldToScreenPoint(engine::Vec3(toWorld * engine::Vec4(local, 1.0f)));
      // A single corner behind the camera clears the flag for the whole truck. Such a point has no
      // meaningful place on the screen, so callers must look at the flag as well as the box.
      ahead = ahead && at.z > 0.0f;
      low = glm::min(low, engine::Vec2(at));
      high = glm::max(high, engine::Vec2(at));
    }
  }
  return {low / pixelRatio, (high - low) / pixelRatio};
}

// Every text of the overlay, shown now or later (windows, templates), as tall as it is drawn.
void ForEachOverlayText(const engine::World& world, const engine::UiSystem& ui,
                        const std::function<void(float, const std::string&)>& note) {
  engine::Object* overlay = FindRoot(world, "Overlay");
  if (!overlay) return;
  // The argument true takes in inactive objects too, which is how closed windows and templates get
  // measured.
  for (const engine::Text* text : overlay->GetComponentsInChildren<engine::Text>(true)) {
    note(text->fontSize * engine::UiScaleOf(text->object(), ui.screenSize()) / ui.pixelRatio(), text->object().Path());
  }
}

// What one run of six levels found. The fault texts decide whether the test passes; the maps by
// level feed only the printed figures.
struct Tally {
  std::vector<std::string> faults;
  std::map<int, int> atStart;   // level -> labels cut or under the HUD at its first frame
  std::map<int, int> nearFaults;  // level -> seconds with a near label (or the truck) cut or covered
  std::map<int, int> spotFaults;  // level -> labels (or the truck) cut or covered from a standing spot
  std::map<int, int> underHud;    // level -> label sightings under the HUD, once a second anywhere
  std::vector<int> levels;
  // Starts above any real height, so the first text measured replaces it.
  float smallestText = 1e9f;
  std::string smallestTextWhere;
};

// Measures the running game in three passes: the view at a level's first frame, the views from
// spots where the avatar could stand, and the view once a second during play. All write to the
// caller's Tally. It keeps a reference to the services, so it may be used only while they run.
class FramingCheck {
 public:
  FramingCheck(juiceyard::GameServices& services, engine::Vec2 screen) : services_(services), screen_(screen) {}

  void AtLevelStart(int level, Tally& tally) {
    const engine::Camera* camera = engine::Camera::Main(services_.world);
    if (!camera) return;
    const std::vector<engine::UiRect> hud = HudRects(services_.world, services_.ui);
    ForEachOverlayText(services_.world, services_.ui, [&tally](float height, const std::string& where) { NoteText(height, where, tally); });
    for (const engine::WorldLabel* label : services_.ui.Labels()) {
      const engine::WorldLabelScreenRect at = engine::LabelScreenRect(*label, services_.ui, Projection(*camera));
      // A label off the screen is no fault here, since the avatar is not yet near it; one that is
      // only partly visible goes on to the check.
      if (!at.onScreen) continue;
      NoteText(at.textHeight, label->object().Path(), tally);
      const std::string wrong = WhatIsWrong(at.rect, hud);
      if (wrong.empty()) continue;
      ++tally.atStart[level];
      tally.faults.push_back("Level " + std::to_string(level) + " start: " + label->object().Path() + " " + wrong);
    }
  }

  // Wherever the avatar may stand in a press's volume or on the truck's pad (its corners, a
  // little inside, and its middle), as the camera would show it there.
  void AroundTheVolumes(int level, Tally& tally) {
    engine::Camera* camera = engine::Camera::Main(services_.world);
    const game::Player* player = game::Player::singleton.get();
    if (!camera || !player || !player->look) return;
    // The pass moves the game's own camera, and the play goes on with it afterwards, so its place
    // is kept here and put back at the end. An early return added between the two would leave the
    // camera at the last spot.
    const engine::Vec3 cameraWas = camera->transform().position();
    const std::vector<engine::UiRect> hud = HudRects(services_.world, services_.ui);
    // Made once for the whole pass: it refers to the camera and does not copy it, so it follows
    // every move below.
    const auto project = Projection(*camera);
    for (engine::Object* root : services_.world.roots()) {
      for (const game::Press* press : root->GetComponentsInChildren<game::Press>()) {
        if (!press->textAmount) continue;
        for (engine::Vec3 spot : StandingSpots(press->object())) {
          // Adds the offset the player's look gives the camera, so the view is the one the avatar
          // would have from this spot without walking there.
          camera->transform().SetPosition(spot + player->look->GetCameraOffset());
          const auto at = engine::LabelScreenRect(*press->textAmount, services_.ui, project);
          Note(level, "in the volume of " + press->object().Path(), press->textAmount->object().Path(), at, hud, tally);
        }
      }
      for (const game::DropOffArea* pad : root->GetComponentsInChildren<game::DropOffArea>()) {
        for (engine::Vec3 spot : StandingSpots(pad->object())) {
          camera->transform().SetPosition(spot + player->look->GetCameraOffset());
          for (const engine::WorldLabel* label : services_.ui.Labels()) {
            if (label->object().Path().find("Order Board") == std::string::npos) continue;
            Note(level, "on the pad", label->object().Path(), engine::LabelScreenRect(*label, services_.ui, project), hud, tally);
          }
          bool ahead = false;
          // The call that measures the truck also sets the flag, so it has to stand before the
          // test of the flag.
          if (!Inside(TruckOnScreen(*camera, services_.ui.pixelRatio(), ahead), screen_) || !ahead) {
            ++tally.spotFaults[level];
            tally.faults.push_back("Level " + std::to_string(level) + " on the pad: the truck is cut by the screen's edge");
          }
        }
      }
    }
    camera->transform().SetPosition(cameraWas);
  }

  // Collects what must be visible from where the avatar stands now, judges it all, and then looks
  // at every label on the screen for cover by the HUD alone.
  void EverySecond(int level, int second, Tally& tally) {
    const engine::Camera* camera = engine::Camera::Main(services_.world);
    const game::Player* player = game::Player::singleton.get();
    if (!camera || !player || !player->interaction) return;
    const std::vector<engine::UiRect> hud = HudRects(services_.world, services_.ui);
    std::vector<std::pair<std::string, engine::UiRect>> near;
    for (const auto& press : player->interaction->presses) {
      if (!press || !press->textAmount || !press->textAmount->object().activeInHierarchy()) continue;
      const auto at = engine::LabelScreenRect(*press->textAmount, services_.ui, Projection(*camera));
      NoteText(at.textHeight, press->textAmount->object().Path(), tally);
      // A label behind the camera gets a rectangle far outside every screen, so the common check
      // below reports it as cut.
      near.emplace_back(press->textAmount->object().Path(), at.ahead ? at.rect : engine::UiRect{{-1e6f, -1e6f}, {1, 1}});
    }
    // Once the level is completed, the order board and the truck no longer have to be in view.
    const bool onPad = !player->interaction->dropOffAreas.empty() && game::Level::singleton &&
                       !game::Level::singleton->isCompleted;
    if (onPad) {
      for (const engine::WorldLabel* label : services_.ui.Labels()) {
        if (label->object().Path().find("Order Board") == std::string::npos) continue;
        const auto at = engine::LabelScreenRect(*label, services_.ui, Projection(*camera));
        NoteText(at.textHeight, label->object().Path(), tally);
        near.emplace_back(label->object().Path(), at.ahead ? at.rect : engine::UiRect{{-1e6f, -1e6f}, {1, 1}});
      }
      bool ahead = false;
      const engine::UiRect truck = TruckOnScreen(*camera, services_.ui.pixelRatio(), ahead);
      // The truck is scenery: only the screen's edges count, the HUD may cover a corner of it.
      if (!ahead || !Inside(truck, screen_)) near.emplace_back("the truck", engine::UiRect{{-1e6f, -1e6f}, {1, 1}});
    }
    // Makes the tally count seconds and not labels: two cut labels in one second add two fault
    // texts but raise nearFaults by one.
    bool wrongThisSecond = false;
    for (const auto& [path, rect] : near) {
      // The truck is listed only when it has already failed, under this exact text in place of an
      // object path; the two strings must stay the same.
      const std::string wrong = path == "the truck" ? "off the screen" : WhatIsWrong(rect, hud);
      if (wrong.empty()) continue;
      wrongThisSecond = true;
      tally.faults.push_back("Level " + std::to_string(level) + " second " + std::to_string(second) + ": " + path + " " + wrong);
    }
    if (wrongThisSecond) ++tally.nearFaults[level];
    // Wherever the walk takes the camera, no label on the screen lies under the HUD.
    for (const engine::WorldLabel* label : services_.ui.Labels()) {
      const auto at = engine::LabelScreenRect(*label, services_.ui, Projection(*camera));
      if (!at.onScreen) continue;
      for (const engine::UiRect& covering : hud) {
        if (!Overlaps(at.rect, covering)) continue;
        ++tally.underHud[level];
        tally.faults.push_back("Level " + std::to_string(level) + " second " + std::to_string(second) + ": " +
                               label->object().Path() + " under the HUD at " + Describe(at.rect) + " (HUD " +
                               Describe(covering) + ")");
        // One covering element is enough: a label under two HUD elements counts once in that
        // second.
        break;
      }
    }
  }

 private:
  // The ground corners of the object's trigger volume, 0.3 inside, and its middle.
  static std::vector<engine::Vec3> StandingSpots(const engine::Object& object) {
    // Gives five spots for each trigger collider on the object itself and none for solid ones. A
    // volume from x 0 to 2 gives the x values 0.3, 1.7 and, for the middle, 1.0.
    std::vector<engine::Vec3> spots;
    for (const auto& component : object.components()) {
      const auto* volume = dynamic_cast<const engine::Collider*>(component.get());
      if (!volume || !volume->isTrigger) continue;
      const engine::Vec3 low = volume->bounds().min() + engine::Vec3(0.3f), high = volume->bounds().max() - engine::Vec3(0.3f);
      for (engine::Vec2 corner : {engine::Vec2(low.x, low.z), engine::Vec2(high.x, low.z), engine::Vec2(low.x, high.z),
                                  engine::Vec2(high.x, high.z), engine::Vec2((low.x + high.x) * 0.5f, (low.z + high.z) * 0.5f)}) {
        // The corner's second value is the world z; the height is set to 0 whatever the volume's
        // own height.
        spots.emplace_back(corner.x, 0.0f, corner.y);
      }
    }
    return spots;
  }

  // Records a fault seen from a standing spot. Unlike at the level's start, a label that is out of
  // view is a fault here, because the avatar would be standing right at it.
  void Note(int level, const std::string& where, const std::string& path, const engine::WorldLabelScreenRect& at,
            const std::vector<engine::UiRect>& hud, Tally& tally) const {
    NoteText(at.textHeight, path, tally);
    const std::string wrong = at.ahead ? WhatIsWrong(at.rect, hud) : "behind the camera";
    if (wrong.empty()) return;
    ++tally.spotFaults[level];
    tally.faults.push_back("Level " + std::to_string(level) + " " + where + ": " + path + " " + wrong);
  }

  // The returned function holds a reference to the camera, so it must not be kept longer than the
  // camera lives.
  engine::ScreenProjection Projection(const engine::Camera& camera) const {
    return [&camera](engine::Vec3 point) { return camera.WorldToScreenPoint(point); };
  }

  // Returns an empty string when nothing is wrong. The screen's edge is tested first and only the
  // first problem is named, so a label both cut and covered is reported as cut.
  std::string WhatIsWrong(const engine::UiRect& rect, const std::vector<engine::UiRect>& hud) const {
    if (!Inside(rect, screen_)) return "cut by the screen's edge at " + Describe(rect);
    for (const engine::UiRect& covering : hud) {
      if (Overlaps(rect, covering)) return "under the HUD at " + Describe(rect) + " (HUD " + Describe(covering) + ")";
    }
    return {};
  }

  // Keeps the smallest height and where it was seen; of equal heights the first one stays.
  static void NoteText(float height, const std::string& where, Tally& tally) {
    if (height >= tally.smallestText) return;
    tally.smallestText = height;
    tally.smallestTextWhere = where;
  }

  juiceyard::GameServices& services_;
  engine::Vec2 screen_;
};

Tally PlaySixLevels(const fs::path& data, const ScreenShape& shape) {
  Tally tally;
  // Filled on the first frame, because the services exist only inside the playthrough; it must not
  // be used after that call returns.
  std::optional<FramingCheck> check;
  // Only compared with the current level to notice a new one, never followed. The level number is
  // counted up from these changes and not read from the game.
  const game::Level* started = nullptr;
  int level = 0;
  double levelStart = 0.0;
  const testing_support::Playthrough how{1, kLevels, shape.size, shape.pixelRatio};
  const testing_support::Played played =
      testing_support::PlayShippedLevels(data, how, [&](juiceyard::GameServices& services, int frame) {
        if (!check) check.emplace(services, shape.size);
        if (game::Level::singleton && game::Level::singleton.get() != started) {
          started = game::Level::singleton.get();
          ++level;
          levelStart = services.world.time().time;
          check->AtLevelStart(level, tally);
          check->AroundTheVolumes(level, tally);
        }
        // Frames count from the start of the play, not of the level. A level that begins at frame
        // 90 is first checked at frame 120, half a second in, which is reported as second 0.
        if (frame % kFramesPerSecond == 0 && started) {
          check->EverySecond(level, static_cast<int>(services.world.time().time - levelStart), tally);
        }
      });
  // Turns a failed load into a fault with its own text, since no frame then runs and no other
  // check could report one.
  if (!played.started) tally.faults.push_back("the start scene did not load");
  tally.levels = played.levels;
  return tally;
}

class Framing : public ::testing::TestWithParam<ScreenShape> {
 protected:
  // Runs once before the first shape; the types have to be registered before a scene is loaded.
  static void SetUpTestSuite() { juiceyard::RegisterAllTypes(); }
};

TEST_P(Framing, LabelsNearTheAvatarAreWhollyOnScreenAndClearOfTheHud) {
  const ScreenShape shape = GetParam();
  // The process id keeps test processes running side by side out of each other's folder, which the
  // playthrough deletes before and after the run.
  const fs::path data = fs::temp_directory_path() / ("juiceyard-framing-" + std::to_string(::getpid()));
  const Tally tally = PlaySixLevels(data, shape);
  fs::remove_all(data);
  // A bot that stalls runs into the frame limit and shows up here as a list that ends early.
  EXPECT_EQ(tally.levels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  std::string figures;
  for (int level = 1; level <= kLevels; ++level) {
    // Looks the level up without adding it, so a level with no entry prints as 0. A part such as
    // L3 0/2/1/0 means two wrong seconds and one wrong standing spot in level 3.
    auto count = [level](const std::map<int, int>& tallied) {
      return std::to_string(tallied.count(level) ? tallied.at(level) : 0);
    };
    figures += " L" + std::to_string(level) + " " + count(tally.atStart) + "/" + count(tally.nearFaults) + "/" +
               count(tally.spotFaults) + "/" + count(tally.underHud);
  }
  std::printf("%s: wrong at the start / seconds wrong near / from standing spots / under the HUD anywhere:%s; smallest text %.1f px (%s)\n", shape.name,
              figures.c_str(), tally.smallestText, tally.smallestTextWhere.c_str());
  std::string faults;
  // Prints at most twelve faults, since one badly placed label can fail again every second; the
  // message still gives the full number.
  for (std::size_t i = 0; i < tally.faults.size() && i < 12; ++i) faults += "\n" + tally.faults[i];
  EXPECT_TRUE(tally.faults.empty()) << tally.faults.size() << " faults, the first:" << faults;
  EXPECT_GE(tally.smallestText, kLeastTextHeight) << tally.smallestTextWhere;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Framing, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

}  // namespace
