/*
 * Checks the JSON Lines format that drives input from a file, from both ends: text parsed into a
 * list of frame-stamped events, and live input recorded back into such text. Parsing tests compare
 * events or error messages. The playback tests attach a script to the Input of an InputWorld and
 * step it, so an event takes effect in the step whose frame number it carries. The round trip
 * feeds device events through PlaySession with a recorder attached, closes the recorder, loads the
 * file as a script and runs PlaySession again without devices; the snapshots must match.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "InputTestSupport.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/input/InputScript.hpp"

namespace engine {
namespace {

using test::InputWorld;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file can be read at once. Binary mode keeps line ends as given, and an existing file is
  // replaced.
  std::ofstream(path, std::ios::binary) << text;
}

// Copies the whole stream buffer in one go. A file that cannot be opened yields an empty string,
// which the callers' content checks then reject.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(InputScript, ParsesEveryKindOfLineAndSkipsBlankOnes) {
  // The text also varies what a hand-written file may vary: an empty line, a line of spaces, a
  // CRLF ending, a phase name in another case, whole and fractional coordinates, and a last line
  // without a newline.
  const std::string text =
      "{\"frame\":0,\"key\":\"W\",\"down\":true}\n"
      "\n"
      "   \n"
      "{\"frame\":30,\"mouse\":\"left\",\"down\":true,\"x\":100,\"y\":200}\r\n"
      "{\"frame\":30,\"mouse\":\"right\",\"down\":false}\n"
      "{\"frame\":30,\"move\":true,\"x\":5,\"y\":6}\n"
      "{\"frame\":31,\"touch\":0,\"phase\":\"began\",\"x\":540,\"y\":300}\n"
      "{\"frame\":31,\"touch\":1,\"phase\":\"Canceled\",\"x\":1.5,\"y\":2}\n"
      "{\"frame\":32,\"stick\":[0.5,1.0]}\n"
      "{\"frame\":32,\"gamepad\":true}";
  std::string error;
  const auto script = InputScript::Parse(text, "demo.jsonl", error);
  ASSERT_TRUE(script) << error;
  // Events that share a frame keep the order of their lines. A button line without x and y becomes
  // an in-place change, which carries no pointer position.
  const std::vector<FramedInputEvent> expected = {
      {0, InputEvent::KeyChange(Key::W, true)},
      {30, InputEvent::MouseButton(kMouseLeft, true, {100.0f, 200.0f})},
      {30, InputEvent::MouseButtonInPlace(kMouseRight, false)},
      {30, InputEvent::MouseMove({5.0f, 6.0f})},
      {31, InputEvent::TouchChange(0, TouchPhase::Began, {540.0f, 300.0f})},
      {31, InputEvent::TouchChange(1, TouchPhase::Canceled, {1.5f, 2.0f})},
      {32, InputEvent::GamepadStick({0.5f, 1.0f})},
      {32, InputEvent::GamepadConnection(true)},
  };
  // Stops here on a mismatch, as the loop below indexes both lists by the same i.
  ASSERT_EQ(script->events().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(script->events()[i].frame, expected[i].frame) << "event " << i;
    EXPECT_TRUE(script->events()[i].event == expected[i].event) << "event " << i;
  }
}

TEST(InputScript, ABadLineFailsNamingTheFileTheLineAndTheProblem) {
  struct Case {
    std::string line;
    std::string expected;
  };
  // Each line is paired with a fragment of its message. The string with the NUL needs its explicit
  // length, since building it from a plain literal would stop at the NUL: the first object is 33
  // characters, the NUL is the 34th and the second object adds 34, which gives 68. The case for
  // frame 1 relies on the frame 2 of the good line put before it.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {"{\"frame\":3,\"key\":\"W\",\"down\":true", "not valid JSON"},
      {"# a comment", "not valid JSON"},
      {"[1,2]", "expected an object"},
      {"{\"frame\":3,\"key\":\"Q9\",\"down\":true}", "unknown key \"Q9\""},
      {"{\"frame\":3,\"key\":\"W\",\"down\":true,\"speed\":2}", "unknown field \"speed\""},
      {"{\"frame\":3,\"key\":\"W\",\"down\":true,\"phase\":\"began\"}", "field \"phase\" does not belong to a key event"},
      {"{\"frame\":3,\"touch\":0,\"phase\":\"pressed\",\"x\":1,\"y\":1}", "unknown touch phase \"pressed\""},
      {"{\"frame\":3,\"touch\":-1,\"phase\":\"began\",\"x\":1,\"y\":1}", "\"touch\" must be a finger number"},
      {"{\"frame\":3,\"touch\":0,\"phase\":\"began\",\"x\":1}", "missing \"y\""},
      {"{\"frame\":3,\"mouse\":\"left\",\"x\":1,\"y\":1}", "missing \"down\""},
      {"{\"frame\":3,\"mouse\":\"thumb\",\"down\":true}", "unknown mouse button \"thumb\""},
      {"{\"frame\":3,\"key\":\"W\",\"down\":\"yes\"}", "\"down\" must be true or false"},
      {"{\"frame\":3,\"stick\":[0.5]}", "\"stick\" must be [x, y]"},
      {"{\"frame\":3,\"move\":false,\"x\":1,\"y\":1}", "\"move\" must be true"},
      {"{\"frame\":3,\"key\":\"W\",\"touch\":0,\"down\":true}", "has both \"key\" and \"touch\""},
      {"{\"frame\":3}", "no event"},
      {"{\"key\":\"W\",\"down\":true}", "missing \"frame\""},
      {"{\"frame\":-1,\"key\":\"W\",\"down\":true}", "\"frame\" must be a whole number of 0 or more"},
      {"{\"frame\":2.5,\"key\":\"W\",\"down\":true}", "\"frame\" must be a whole number of 0 or more"},
      {"{\"frame\":1,\"key\":\"W\",\"down\":false}", "frame 1 comes after frame 2; frames must not decrease"},
      // The JSON reader stops at a NUL: what follows would be dropped without a word.
      {std::string("{\"frame\":3,\"key\":\"W\",\"down\":true}\0{\"frame\":4,\"key\":\"W\",\"down\":false}", 68),
       "a NUL byte at column 34"},
      // Deep enough to overflow the stack of the error message's dump of the value.
      {"{\"frame\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"key\":\"W\",\"down\":true}",
       "nested deeper than 128 levels"},
  };
  for (const Case& c : cases) {
    // A good line and a blank one first, so the bad line is line 3.
    const std::string text = "{\"frame\":2,\"key\":\"A\",\"down\":true}\n\n" + c.line + "\n";
    std::string error;
    const auto script = InputScript::Parse(text, "moves.jsonl", error);
    // The nested case is over 200,000 characters long, so the failure text shows just the first
    // 80.
    EXPECT_FALSE(script) << c.line.substr(0, 80);
    // Searching backwards from position 0 can match at the start alone, so this means "begins
    // with". The line number 3 also shows that the blank line was counted.
    EXPECT_EQ(error.rfind("moves.jsonl:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "line: " << c.line.substr(0, 80) << "\nerror: " << error;
  }
}

TEST(InputScript, LoadReadsAFileAndNamesAMissingOne) {
  const auto path = test::ScratchFile("script.jsonl");
  WriteFile(path, "{\"frame\":0,\"key\":\"W\",\"down\":true}\n{\"frame\":0,\"key\":\"Q9\",\"down\":true}\n");
  std::string error;
  EXPECT_FALSE(InputScript::Load(path.string(), error));
  EXPECT_EQ(error.rfind(path.string() + ":2: unknown key \"Q9\"", 0), 0u) << error;

  WriteFile(path, "{\"frame\":0,\"key\":\"W\",\"down\":true}\n");
  const auto script = InputScript::Load(path.string(), error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->events().size(), 1u);
  std::filesystem::remove(path);

  // The file was removed just above, so the same path now stands for a missing script.
  EXPECT_FALSE(InputScript::Load(path.string(), error));
  EXPECT_NE(error.find(path.string()), std::string::npos);
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// A folder opens as a stream on Linux and reads as nothing; it is no script, as a missing file is not.
TEST(InputScript, AFolderIsNotAScript) {
  const auto folder = test::ScratchFile("script-folder");
  std::filesystem::create_directories(folder);
  std::string error;
  EXPECT_FALSE(InputScript::Load(folder.string(), error));
  EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
  // The folder is removed by the test itself, so that no scratch entry stays behind after a run.
  std::filesystem::remove_all(folder);
}

// Records what the frame's physics steps and onFrame hooks saw.
class Watcher : public Component {
 public:
  void onPhysicsStep() override {
    // Keeps what the first step saw and ignores later ones, so the values still describe frame 0
    // when the test looks at them.
    if (!stepped) {
      steppedHeld = world().Get<Input>().IsKeyHeld(Key::W);
      firstStepFrame = world().time().frameCount;
    }
    stepped = true;
  }
  // Adds one entry per call, so the length of the list also tells how many frames ran the hook.
  void onFrame() override { frameHeld.push_back(world().Get<Input>().IsKeyHeld(Key::W)); }

  bool stepped = false;
  bool steppedHeld = false;
  // Starts at a number the test does not expect, so a step that never ran cannot pass for one in
  // frame 0.
  std::uint64_t firstStepFrame = 99;
  std::vector<bool> frameHeld;
};

TEST(InputScript, DrivesTheInputStateInTheFramesItIsStampedWith) {
  const std::string text =
      "{\"frame\":0,\"key\":\"W\",\"down\":true}\n"
      "{\"frame\":2,\"key\":\"W\",\"down\":false}\n"
      "{\"frame\":3,\"mouse\":\"left\",\"down\":true,\"x\":100,\"y\":200}\n"
      "{\"frame\":4,\"touch\":0,\"phase\":\"began\",\"x\":540,\"y\":300}\n"
      "{\"frame\":5,\"mouse\":\"left\",\"down\":false}\n"
      "{\"frame\":5,\"touch\":0,\"phase\":\"moved\",\"x\":550,\"y\":300}\n"
      "{\"frame\":6,\"touch\":0,\"phase\":\"ended\",\"x\":550,\"y\":300}\n";
  std::string error;
  auto script = InputScript::Parse(text, "drive.jsonl", error);
  ASSERT_TRUE(script) << error;

  InputWorld w;
  // Makes a physics step as long as a frame, so that frame 0 already contains a step for the
  // watcher to observe.
  w.world.SetFixedDeltaTime(test::kFrame);
  Watcher& watcher = w.world.CreateObject("watcher").AddComponent<Watcher>();
  // The script is attached before the first Step, so its frame 0 line meets the world's frame 0.
  // Its content is moved out, and the local script is not used again.
  w.input.AttachScript(std::make_unique<InputScript>(std::move(*script)));

  w.Step();  // frame 0
  EXPECT_TRUE(w.input.WasKeyPressed(Key::W));
  EXPECT_EQ(watcher.firstStepFrame, 0u);
  EXPECT_TRUE(watcher.steppedHeld) << "the first physics step of frame 0 sees the key";
  w.Step();  // frame 1
  EXPECT_TRUE(w.input.IsKeyHeld(Key::W));
  EXPECT_FALSE(w.input.WasKeyPressed(Key::W));
  w.Step();  // frame 2
  EXPECT_TRUE(w.input.WasKeyReleased(Key::W));
  w.Step();  // frame 3
  EXPECT_TRUE(w.input.WasMouseButtonPressed(kMouseLeft));
  EXPECT_EQ(w.input.mousePosition(), Vec2(100.0f, 200.0f));
  w.Step();  // frame 4
  EXPECT_TRUE(w.input.IsMouseButtonHeld(kMouseLeft));
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Began);
  w.Step();  // frame 5
  EXPECT_TRUE(w.input.WasMouseButtonReleased(kMouseLeft));
  EXPECT_EQ(w.input.mousePosition(), Vec2(100.0f, 200.0f)) << "a button line without x, y leaves the pointer";
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Moved);
  // The line for frame 6 is still waiting here; the script counts as finished once that last event
  // has been applied.
  EXPECT_FALSE(w.input.IsScriptFinished());
  w.Step();  // frame 6
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(w.input.IsScriptFinished());
  // Seven steps give seven entries. W goes down in frame 0 and up in frame 2, so it is held in
  // frames 0 and 1, and the release is already visible to onFrame in frame 2 itself.
  EXPECT_EQ(watcher.frameHeld, (std::vector<bool>{true, true, false, false, false, false, false}));
}

// Plays a fixed session of device events into `input`, one step per frame, and returns the
// input state of every frame.
std::vector<std::string> PlaySession(InputWorld& w, bool feedDevices) {
  std::vector<std::string> states;
  // Device events stop at frame 8. The quiet frames between and after them compare state that has
  // to carry over or clear without any new event.
  for (int frame = 0; frame < 12; ++frame) {
    // For the replay this is false: the loop runs the same number of frames, and the state comes
    // from the attached script alone.
    if (feedDevices) {
      Input& in = w.input;
      switch (frame) {
        case 0:
          in.QueueKey(Key::W, true);
          in.QueueGamepadConnected(true);
          break;
        case 1:
          // Down and up within one frame leave the key not held at the end, so just the pressed
          // and released edges show that it happened.
          in.QueueKey(Key::D, true);
          in.QueueKey(Key::D, false);
          in.QueueMouseMove({10.25f, 20.5f});
          // Neither 0.3 nor 0.9 has an exact binary form, so these values test that numbers
          // survive the trip through text.
          in.QueueGamepadStick({0.3f, -0.9f});
          break;
        case 2:
          in.QueueMouseButton(kMouseLeft, true, {100.0f, 200.0f});
          in.QueueTouch(0, TouchPhase::Began, {540.0f, 300.0f});
          // Finger 1 taps within a single frame. Its end is shown one frame after its beginning,
          // so playback has to reproduce that delay too.
          in.QueueTouch(1, TouchPhase::Began, {10.0f, 10.0f});
          in.QueueTouch(1, TouchPhase::Ended, {11.0f, 10.0f});
          break;
        case 4:
          in.QueueTouch(0, TouchPhase::Moved, {560.1f, 310.7f});
          in.Queue(InputEvent::MouseButtonInPlace(kMouseLeft, false));
          break;
        case 5:
          // Finger 0 lifts and lands again before the lift was shown. Frame 5 shows the lift and
          // the landing waits for frame 6, which the recording test checks in the file.
          in.QueueTouch(0, TouchPhase::Ended, {561.0f, 311.0f});
          in.QueueTouch(0, TouchPhase::Began, {700.0f, 100.0f});
          in.QueueKey(Key::W, false);
          break;
        case 7:
          in.QueueMouseButton(9, true, {33.0f, 44.0f});  // no such button: a move
          // Parse rejects a negative finger number, so if this event were written out as it
          // stands, loading the recording would fail.
          in.QueueTouch(-4, TouchPhase::Began, {1.0f, 1.0f});
          break;
        case 8:
          in.QueueTouch(0, TouchPhase::Canceled, {700.0f, 100.0f});
          in.QueueGamepadConnected(false);
          break;
        default:
          break;
      }
    }
    // Events queued above take effect at the start of this step, so the snapshot below describes
    // the same frame number they were queued for, unless Input held one back.
    w.Step();
    states.push_back(test::Snapshot(w.input));
  }
  return states;
}

TEST(InputRecorder, ARecordingPlayedBackReproducesTheInputStateFrameByFrame) {
  const auto path = test::ScratchFile("session.jsonl");
  std::vector<std::string> live;
  {
    // The inner scope ends the live world before the replay begins, so the two runs share nothing
    // but the file and the list of snapshots.
    InputWorld w;
    std::string error;
    auto recorder = InputRecorder::Open(path.string(), error);
    ASSERT_TRUE(recorder) << error;
    w.input.AttachRecorder(std::move(recorder));
    live = PlaySession(w, true);
    // The recorder is closed before the file is read back below, so the text is complete by then.
    w.input.CloseRecorder();
  }
  const std::string recorded = ReadFile(path);
  EXPECT_EQ(recorded.rfind("{\"frame\":0,\"key\":\"W\",\"down\":true}\n", 0), 0u) << recorded;
  // The finger that landed again in frame 5 was applied, and so recorded, in frame 6.
  const std::string landing = "{\"frame\":6,\"touch\":0,\"phase\":\"began\",\"x\":700.0,\"y\":100.0}";
  EXPECT_NE(recorded.find(landing), std::string::npos) << recorded;
  // Finds the first landing at x 700 and requires it to lie inside the frame 6 line, where "began"
  // starts 29 characters in. A copy written earlier, for frame 5 when the event was queued, would
  // be found first and give a different position.
  EXPECT_EQ(recorded.find("\"began\",\"x\":700.0"), recorded.find(landing) + landing.find("\"began\"")) << "recorded once";

  std::string error;
  auto script = InputScript::Load(path.string(), error);
  ASSERT_TRUE(script) << error;
  InputWorld replay;
  replay.input.AttachScript(std::make_unique<InputScript>(std::move(*script)));
  const std::vector<std::string> replayed = PlaySession(replay, false);
  ASSERT_EQ(replayed.size(), live.size());
  for (std::size_t frame = 0; frame < live.size(); ++frame) {
    EXPECT_EQ(replayed[frame], live[frame]) << "frame " << frame;
  }
  // All recorded events must have been used up within the same twelve frames, with none left
  // waiting for a later one.
  EXPECT_TRUE(replay.input.IsScriptFinished());
  std::filesystem::remove(path);
}

TEST(InputRecorder, AnUnwritablePathIsReported) {
  std::string error;
  // The parent folder does not exist, so the file cannot be created. Open then returns nothing and
  // puts the path in the error, as Load does for a file it cannot open.
  const auto recorder = InputRecorder::Open("/nonexistent-folder/rec.jsonl", error);
  EXPECT_FALSE(recorder);
  EXPECT_NE(error.find("/nonexistent-folder/rec.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace engine
