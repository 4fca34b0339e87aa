// The build's scene list, loading by name at once or in the background, and checking every scene.
#include <chrono>
#include <thread>

#include <gmock/gmock.h>

#include "DataTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/SceneCheck.hpp"
#include "engine/data/SceneManager.hpp"

using namespace engine;
using namespace datatest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Loads another scene as soon as it is created, as a boot scene might.
class Loader : public Component {
 public:
  // Runs while the outer Load is still calling hooks, so the manager is entered a second time
  // before its first call returns. It needs a SceneManager in the world, and "next" must be filled
  // in before onCreate.
  void onCreate() override { world().Get<SceneManager>().Load(next); }
  std::string next;
  static void Describe(TypeBuilder<Loader>& type) {
    type.Name("Loader");
    type.Field("next", &Loader::next);
  }
};

// Gives each test a build list of three scenes and four scene files. Intro and Level 1 load; the
// other two are there to fail, each for its own reason.
class Scenes : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    WriteBuildList({"Intro", "Level 1", "Level 2"});
    WriteScene("Intro", R"({"objects": [{"name": "Title", "components": [{"type": "Probe"}]}]})");
    WriteScene("Level 1", R"({"objects": [{"name": "Yard", "components": [{"type": "Probe"}], "children": [{"name": "Bush", "components": [{"type": "Probe"}]}]}]})");
    // Parses as JSON, but its Kitchen points at an object the scene doesn't have. It shares the
    // name Yard with Level 1 but has no Bush, so finding Yard/Bush tells which of the two is in
    // the world.
    WriteScene("Level 2", R"({"objects": [{"name": "Yard", "components": [{"type": "Kitchen", "target": "Nope"}]}]})");
    // A good file that the build list leaves out, so a refusal to load it comes from the list and
    // not from the file.
    WriteScene("Unlisted", R"({"objects": []})");
  }

  // Steps frames until the operation is done; a worker thread is parsing meanwhile.
  int PollUntilDone(const SceneLoadOperation& operation) {
    int frames = 0;
    // The cap ends the wait after 2000 frames, at least two seconds of sleeping, if a load never
    // finishes. Callers therefore check isDone() themselves afterwards.
    while (!operation.isDone() && frames < 2000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // The frame is what puts a parsed scene into the world; sleeping alone would never finish
      // the operation.
      world.Advance(1.0f / 60.0f);
      ++frames;
    }
    return frames;
  }

  // Messages caught by the error handlers that tests install, in the order they came.
  std::vector<std::string> reported;
};

TEST_F(Scenes, TheBuildListGivesPositionsAndNames) {
  SceneList list;
  std::string error;
  ASSERT_TRUE(list.Load(root / "scenes" / "build.json", error)) << error;
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.IndexOf("Intro"), 0);
  EXPECT_EQ(list.IndexOf("Level 2"), 2);
  EXPECT_EQ(list.IndexOf("Unlisted"), -1);
  EXPECT_EQ(list.NameAt(1), "Level 1");
  // Positions past either end give an empty name, where an unknown name gives -1.
  EXPECT_EQ(list.NameAt(3), "");
  EXPECT_EQ(list.NameAt(-1), "");

  // Each pair is a file text and a part of the error it must give. The cut-off text is 12
  // characters long, so its error is placed at column 13, just past the end. In the last pair the
  // JSON escape stands for a single backslash.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {R"({"scenes": ["Intro", 4]})", "scenes[1]: expected a scene name"},
      {R"({"scenes": ["Intro", "Intro"]})", "scene \"Intro\" is listed twice"},
      {R"({"levels": []})", "expected {\"scenes\""},
      {R"({"scenes": [)", "build.json:1:13: malformed JSON"},
      // Names that would read a file outside the scenes folder.
      {R"({"scenes": ["Intro", "/etc/passwd"]})", "scenes[1]: \"/etc/passwd\" is not a scene name"},
      {R"({"scenes": ["Intro", "../prefabs/Crate"]})", "scenes[1]: \"../prefabs/Crate\" is not a scene name"},
      {R"({"scenes": ["Intro", ".."]})", "scenes[1]: \"..\" is not a scene name"},
      {R"({"scenes": ["Intro", "Levels\\One"]})", "scenes[1]: \"Levels\\One\" is not a scene name"},
  };
  for (const auto& [text, expected] : bad) {
    WriteFile("scenes/build.json", text);
    EXPECT_FALSE(list.Load(root / "scenes" / "build.json", error));
    EXPECT_THAT(error, HasSubstr(expected));
    // A failed load leaves the list as it was, so the three scenes read at the top are still there
    // after every bad text.
    EXPECT_EQ(list.count(), 3);
  }
}

TEST_F(Scenes, LoadReplacesTheSceneAndTracksTheActiveOne) {
  SceneManager scenes(world, root);
  // The manager makes itself known to the world when constructed, which is how a component such as
  // Loader reaches it.
  EXPECT_EQ(world.Find<SceneManager>(), &scenes);
  EXPECT_EQ(scenes.sceneCount(), 3);
  // Constructing the manager reads the list but loads no scene, so there is no active position
  // yet.
  EXPECT_EQ(scenes.activeSceneIndex(), -1);

  ASSERT_TRUE(scenes.Load("Intro"));
  EXPECT_EQ(scenes.activeSceneName(), "Intro");
  EXPECT_EQ(scenes.activeSceneIndex(), 0);
  ASSERT_TRUE(scenes.Load("Level 1"));
  EXPECT_EQ(scenes.activeSceneName(), "Level 1");
  EXPECT_EQ(scenes.activeSceneIndex(), 1);
  EXPECT_EQ(world.Find("Title"), nullptr);
  EXPECT_NE(world.Find("Yard/Bush"), nullptr);
}

TEST_F(Scenes, ASceneMayLoadTheNextOneFromOnCreate) {
  // Must come before the load, which finds component types by the name used in the file.
  TypeRegistry::Global().Register<Loader>();
  WriteScene("Intro", R"({"objects": [{"name": "Title", "components": [{"type": "Probe"}]},
                                      {"name": "Boot", "components": [{"type": "Loader", "next": "Level 1"}]},
                                      {"name": "After", "components": [{"type": "Probe"}]}]})");
  SceneManager scenes(world, root);
  // The outer call still reports success, though the scene it was asked for has already been
  // replaced when it returns.
  ASSERT_TRUE(scenes.Load("Intro"));
  EXPECT_EQ(scenes.activeSceneName(), "Level 1");
  world.Advance(0.02f);
  // Title is created, then Boot loads Level 1, which destroys Title. After's turn never comes, so
  // it logs neither onCreate nor onDestroyed, and Title is gone before the frame that would have
  // run its onBegin. Boot logs nothing, as it has no Probe.
  EXPECT_THAT(HookLog(), ElementsAre("onCreate Title", "onDestroyed Title", "onCreate Yard", "onCreate Yard/Bush",
                                     "onBegin Yard", "onBegin Yard/Bush"));
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots()[0]->name(), "Yard");
}

TEST_F(Scenes, AFailedLoadCallsTheErrorHandlerAndKeepsTheScene) {
  SceneManager scenes(world, root);
  scenes.SetErrorHandler([this](const std::string& message) { reported.push_back(message); });
  ASSERT_TRUE(scenes.Load("Level 1"));

  std::string error;
  EXPECT_FALSE(scenes.Load("Level 2", &error));
  EXPECT_THAT(error, HasSubstr("scene \"Level 2\" was not loaded"));
  EXPECT_THAT(error, HasSubstr("Level 2.json: object \"Yard\", component Kitchen, field \"target\": no object at path \"Nope\""));
  EXPECT_FALSE(scenes.Load("Unlisted", &error));
  EXPECT_THAT(error, HasSubstr("not in the build list"));
  // No error string is passed here, yet the handler is still called, which makes the third message
  // counted below.
  EXPECT_FALSE(scenes.Load("Level 9"));

  ASSERT_EQ(reported.size(), 3u);
  EXPECT_THAT(reported[0], HasSubstr("no object at path \"Nope\""));
  EXPECT_THAT(reported[1], HasSubstr("Unlisted"));
  // A failed load changes neither the active name nor the objects in the world.
  EXPECT_EQ(scenes.activeSceneName(), "Level 1");
  EXPECT_NE(world.Find("Yard/Bush"), nullptr);
}

TEST_F(Scenes, TheDefaultErrorHandlerLogsAnError) {
  std::vector<std::pair<LogLevel, std::string>> logged;
  // The sink writes to a local vector, so the previous one has to be put back before this test
  // returns.
  const LogSink previous = SetLogSink([&](LogLevel level, std::string_view text) { logged.emplace_back(level, std::string(text)); });
  {
    SceneManager scenes(world, root);
    scenes.Load("Level 2");
  }
  SetLogSink(previous);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].first, LogLevel::Error);
  EXPECT_THAT(logged[0].second, HasSubstr("no object at path \"Nope\""));
}

TEST_F(Scenes, ABackgroundLoadLandsAtTheStartOfAFrameOncePolled) {
  SceneManager scenes(world, root);
  ASSERT_TRUE(scenes.Load("Intro"));
  // Runs Title's onBegin now, to keep it out of the log checked at the end.
  world.Advance(1.0f / 60.0f);
  HookLog().clear();

  auto operation = scenes.LoadAsync("Level 1");
  // Holds however fast the worker is, because the scene is only put in place during a frame and
  // none has run since the call.
  EXPECT_FALSE(operation->isDone());
  EXPECT_LT(operation->progress(), 1.0f);
  EXPECT_EQ(world.Find("Yard"), nullptr);
  EXPECT_TRUE(scenes.isLoading());

  PollUntilDone(*operation);
  ASSERT_TRUE(operation->isDone());
  EXPECT_FALSE(operation->failed());
  EXPECT_EQ(operation->progress(), 1.0f);
  EXPECT_EQ(scenes.activeSceneName(), "Level 1");
  EXPECT_EQ(world.Find("Title"), nullptr);
  EXPECT_NE(world.Find("Yard/Bush"), nullptr);
  // Built in BeginFrame, so its onBegin calls ran within that same frame.
  EXPECT_THAT(HookLog(), ElementsAre("onDestroyed Title", "onCreate Yard", "onCreate Yard/Bush", "onBegin Yard", "onBegin Yard/Bush"));
}

TEST_F(Scenes, ReproducibleRunsFinishABackgroundLoadAtTheNextFrame) {
  SceneManager scenes(world, root);
  // Without this, the frame in which a load lands depends on the worker's speed. With it, the
  // single Advance below is enough, with no sleeping or polling.
  scenes.SetFinishLoadsNextFrame(true);
  auto operation = scenes.LoadAsync("Level 1");
  world.Advance(1.0f / 60.0f);
  EXPECT_TRUE(operation->isDone());
  EXPECT_NE(world.Find("Yard"), nullptr);
}

TEST_F(Scenes, AFailedBackgroundLoadReportsAndKeepsTheScene) {
  SceneManager scenes(world, root);
  scenes.SetErrorHandler([this](const std::string& message) { reported.push_back(message); });
  ASSERT_TRUE(scenes.Load("Intro"));

  auto operation = scenes.LoadAsync("Level 2");
  PollUntilDone(*operation);
  ASSERT_TRUE(operation->isDone());
  EXPECT_TRUE(operation->failed());
  EXPECT_THAT(operation->error(), HasSubstr("no object at path \"Nope\""));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(scenes.activeSceneName(), "Intro");
  EXPECT_NE(world.Find("Title"), nullptr);

  // A scene that isn't listed is refused inside the call, so the operation comes back already done
  // and failed, with no frame needed.
  auto unlisted = scenes.LoadAsync("Unlisted");
  EXPECT_TRUE(unlisted->isDone());
  EXPECT_TRUE(unlisted->failed());
}

// A scene named outside the build list's rules is never read, wherever the name comes from.
TEST_F(Scenes, ASceneNameThatWouldLeaveTheScenesFolderIsNotRead) {
  // A valid scene one level above the scenes folder. Simply joining "../outside" to that folder
  // would find and read it, so only a check of the name can stop it.
  WriteFile("outside.json", R"({"objects": []})");
  for (const char* name : {"../outside", "/etc/passwd", ".."}) {
    // Called without a manager or a build list, so the document loader itself has to refuse the
    // name.
    const SceneDocument document = SceneDocument::Load(root, name);
    ASSERT_FALSE(document.ok()) << name;
    EXPECT_THAT(document.errors()[0], HasSubstr("is not a scene name")) << name;
  }
}

// The game begins with the start scene, so a list without it fails the check as it fails the start.
TEST_F(Scenes, CheckAllScenesNeedsTheStartScene) {
  WriteBuildList({"Level 1", "Level 2"});
  World scratch;
  // A second world gets none of the fixture's set-up, so its mesh loader is added by hand.
  AddTestMeshLoader(scratch);
  std::string report;
  EXPECT_FALSE(CheckAllScenes(scratch, root, report));
  EXPECT_THAT(report, HasSubstr("build.json: the start scene \"Intro\" is not in the list"));
}

TEST_F(Scenes, CheckAllScenesStopsAtTheFirstBadOne) {
  // Level 1 is good but comes after the bad scene, so its absence from the report shows that
  // checking stopped at Level 2.
  WriteBuildList({"Intro", "Level 2", "Level 1"});
  World scratch;
  AddTestMeshLoader(scratch);
  std::string report;
  EXPECT_FALSE(CheckAllScenes(scratch, root, report));
  EXPECT_THAT(report, HasSubstr("scene \"Intro\": ok"));
  EXPECT_THAT(report, HasSubstr("scene \"Level 2\": bad"));
  EXPECT_THAT(report, HasSubstr("Level 2.json: object \"Yard\", component Kitchen, field \"target\": no object at path \"Nope\""));
  EXPECT_THAT(report, ::testing::Not(HasSubstr("Level 1")));
  EXPECT_TRUE(HookLog().empty());

  WriteBuildList({"Intro", "Level 1"});
  // Cleared so that the exact text compared below can only come from the second check.
  report.clear();
  EXPECT_TRUE(CheckAllScenes(scratch, root, report)) << report;
  EXPECT_EQ(report, "scene \"Intro\": ok\nscene \"Level 1\": ok\n");
  EXPECT_TRUE(HookLog().empty());
  // The check leaves nothing behind: whatever it built in the scratch world is gone again.
  EXPECT_EQ(scratch.objectCount(), 0u);
}

}  // namespace

// Prefab files are read the first time a scene places them; later loads use what was parsed.
class PrefabReads : public Scenes {
 protected:
  // The base set-up must run first, because this replaces its Level 1 and Level 2 with scenes that
  // place the Crate prefab, one as a root and one as a child.
  void SetUp() override {
    Scenes::SetUp();
    WritePrefab("Crate", R"({"name": "Crate", "components": [{"type": "Probe", "label": "first"}]})");
    WriteScene("Level 1", R"({"objects": [{"prefab": "Crate"}]})");
    WriteScene("Level 2", R"({"objects": [{"name": "Stack", "children": [{"prefab": "Crate"}]}]})");
  }

  std::string CrateLabel(std::string_view path) {
    Object* crate = world.Find(path);
    // A missing object or Probe gives "(none)", so the test fails on a text comparison and not on
    // a null pointer.
    return crate && crate->GetComponent<Probe>() ? crate->GetComponent<Probe>()->label : "(none)";
  }
};

TEST_F(PrefabReads, ASceneManagerReadsEachPrefabFileOnce) {
  SceneManager scenes(world, root);
  ASSERT_TRUE(scenes.Load("Level 1"));
  EXPECT_EQ(CrateLabel("Crate"), "first");
  // With the file gone, the loads below can work only from what the manager kept. Level 2 hasn't
  // been loaded before, so the parsed prefab is shared between scenes and not tied to the one that
  // first placed it.
  std::filesystem::remove(root / "prefabs" / "Crate.json");
  ASSERT_TRUE(scenes.Load("Level 2"));
  EXPECT_EQ(CrateLabel("Stack/Crate"), "first");
  auto operation = scenes.LoadAsync("Level 1");
  PollUntilDone(*operation);
  EXPECT_TRUE(operation->error().empty()) << operation->error();
  EXPECT_EQ(CrateLabel("Crate"), "first");
}

// A scene loaded again (the start scene before every level) is not read again; one that could not
// be read or built is, so a mended file loads.
TEST_F(Scenes, ASceneManagerReadsAGoodSceneFileOnceAndABadOneAgain) {
  // Later is listed but has no file yet, which gives a scene that can't be read, next to Level 2,
  // which can't be built.
  WriteBuildList({"Intro", "Level 1", "Level 2", "Later"});
  SceneManager scenes(world, root);
  scenes.SetErrorHandler([this](const std::string& message) { reported.push_back(message); });
  ASSERT_TRUE(scenes.Load("Intro"));
  // The later loads of Intro, direct and in the background, must now come from memory.
  std::filesystem::remove(root / "scenes" / "Intro.json");
  ASSERT_TRUE(scenes.Load("Level 1"));
  ASSERT_TRUE(scenes.Load("Intro"));
  EXPECT_NE(world.Find("Title"), nullptr);
  auto operation = scenes.LoadAsync("Intro");
  PollUntilDone(*operation);
  EXPECT_TRUE(operation->error().empty()) << operation->error();

  EXPECT_FALSE(scenes.Load("Level 2"));
  // Loading succeeds only if the file is read again; a kept copy would still point at the missing
  // object.
  WriteScene("Level 2", R"({"objects": [{"name": "Mended", "components": [{"type": "Probe"}]}]})");
  EXPECT_TRUE(scenes.Load("Level 2"));
  EXPECT_NE(world.Find("Mended"), nullptr);

  EXPECT_FALSE(scenes.Load("Later"));
  WriteScene("Later", R"({"objects": [{"name": "Written", "components": [{"type": "Probe"}]}]})");
  EXPECT_TRUE(scenes.Load("Later"));
  EXPECT_NE(world.Find("Written"), nullptr);
  // One message for Level 2 and one for Later; the repeated loads of Intro and the mended files
  // add none.
  EXPECT_EQ(reported.size(), 2u);
}

TEST_F(PrefabReads, EachManagerAndEachPlainDocumentReadsTheFilesAfresh) {
  {
    // The block ends the first manager, which has read the label "first", before the file changes
    // and the second one is made.
    SceneManager scenes(world, root);
    ASSERT_TRUE(scenes.Load("Level 1"));
  }
  WritePrefab("Crate", R"({"name": "Crate", "components": [{"type": "Probe", "label": "second"}]})");
  SceneManager scenes(world, root);
  ASSERT_TRUE(scenes.Load("Level 1"));
  EXPECT_EQ(CrateLabel("Crate"), "second");
  std::filesystem::remove(root / "prefabs" / "Crate.json");
  // The live manager still holds the parsed prefab, but a document loaded on its own doesn't use
  // it. Level 2's own file exists, so it is the deleted prefab that makes this fail.
  const SceneDocument document = SceneDocument::Load(root, "Level 2");
  EXPECT_FALSE(document.ok());
}
