/*
 * Converts input events to JSON objects and back, checking strictly on the way in. Reading takes
 * the frame, finds the one field that names the kind of event, refuses fields foreign to that
 * kind, and then hands the line to that kind's reader, which builds the event. All steps share one
 * error string and stop at the first failure. Writing uses the same field names and the same
 * button table, so the two directions must be changed together.
 */
#include "engine/input/InputEventFormat.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/core/FieldCodecs.hpp"

namespace engine {
namespace {

// The position in this table is the button number, so the order must match kMouseLeft, kMouseRight
// and kMouseMiddle. Reading searches it and writing indexes it.
constexpr std::array<std::string_view, kMouseButtonCount> kButtonNames{"left", "right", "middle"};
// A new kind needs an entry here, its extra fields in IsAllowedExtra, and its own branch in
// InputEventFromJson, where whatever is left at the end is read as "gamepad".
constexpr std::array<std::string_view, 6> kKindFields{"key", "mouse", "move", "touch", "stick", "gamepad"};

// The fields each kind of line may carry besides "frame" and its own kind field.
bool IsAllowedExtra(std::string_view kind, std::string_view field) {
  if (kind == "key") return field == "down";
  if (kind == "mouse") return field == "down" || field == "x" || field == "y";
  if (kind == "move") return field == "x" || field == "y";
  if (kind == "touch") return field == "phase" || field == "x" || field == "y";
  // "stick" and "gamepad" carry their whole value in the kind field, so they allow nothing more.
  return false;
}

// Parsed numbers of 0 or more are stored as unsigned, but a Json built in code from an int is
// signed, so both are accepted. 2.0 is a floating-point value and is refused.
bool IsCountingNumber(const Json& value) {
  if (value.is_number_unsigned()) return true;
  return value.is_number_integer() && value.get<std::int64_t>() >= 0;
}

// Small enough that a finger number which passes this limit fits the int stored in the event.
constexpr std::uint64_t kMaxFinger = 1000000;

std::string LowerCase(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold for non-ASCII text.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

// Reads typed fields from one line. It keeps references, so the line and the error string must
// outlive it. Every failing read returns false, which lets callers return at once or chain reads
// with &&.
class LineReader {
 public:
  LineReader(const Json& line, std::string& error) : line_(line), error_(error) {}

  // Keeps the first message, so the string must be empty when reading starts. It returns false so
  // that callers can report and leave in one statement.
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  bool Require(std::string_view field) {
    if (line_.contains(field)) return true;
    return Fail("missing " + Quoted(field));
  }

  bool ReadBool(std::string_view field, bool& out) {
    // Has to come before the lookup: indexing a const Json object with a missing key is undefined.
    if (!Require(field)) return false;
    const Json& value = line_[std::string(field)];
    if (!value.is_boolean()) return Fail(Quoted(field) + " must be true or false, got " + JsonKindName(value));
    out = value.get<bool>();
    return true;
  }

  bool ReadNumber(std::string_view field, float& out) {
    if (!Require(field)) return false;
    const Json& value = line_[std::string(field)];
    if (!value.is_number()) return Fail(Quoted(field) + " must be a number, got " + JsonKindName(value));
    out = value.get<float>();
    return true;
  }

  // Stops at x when that fails, so only one field is reported. When y fails, out.x has already
  // been written.
  bool ReadPosition(Vec2& out) { return ReadNumber("x", out.x) && ReadNumber("y", out.y); }

  bool ReadFrame(std::uint64_t& out) {
    if (!Require("frame")) return false;
    const Json& value = line_["frame"];
    if (!IsCountingNumber(value)) {
      // Shows the value itself, because -1 and 1.5 are numbers too and naming their type would not
      // explain the refusal.
      return Fail("\"frame\" must be a whole number of 0 or more, got " + value.dump());
    }
    out = value.get<std::uint64_t>();
    return true;
  }

 private:
  const Json& line_;
  std::string& error_;
};

// Returns an empty view, with the error set, when the line names no kind or more than one.
// Otherwise the view points into kKindFields, so it stays valid after the line is gone.
std::string_view KindOf(const Json& line, std::string& error) {
  std::string_view found;
  for (std::string_view kind : kKindFields) {
    if (!line.contains(kind)) continue;
    if (!found.empty()) {
      error = "a line holds one event, but it has both " + Quoted(found) + " and " + Quoted(kind);
      return {};
    }
    found = kind;
  }
  if (found.empty()) error = "no event: expected one of \"key\", \"mouse\", \"move\", \"touch\", \"stick\", \"gamepad\"";
  return found;
}

// Refusing extra fields turns a typing mistake into an error instead of a silently ignored
// setting.
bool CheckFields(const Json& line, std::string_view kind, std::string& error) {
  for (const auto& [name, value] : line.items()) {
    if (name == "frame" || name == kind || IsAllowedExtra(kind, name)) continue;
    // Picks the message: "phase" on a key line does not belong to a key event, while "dwon" is an
    // unknown field.
    const bool known = name == "down" || name == "x" || name == "y" || name == "phase" ||
                       std::find(kKindFields.begin(), kKindFields.end(), name) != kKindFields.end();
    error = known ? "field " + Quoted(name) + " does not belong to a " + std::string(kind) + " event"
                  : "unknown field " + Quoted(name);
    return false;
  }
  return true;
}

bool ReadKey(const Json& line, LineReader& reader, InputEvent& event) {
  const Json& name = line["key"];
  if (!name.is_string()) return reader.Fail("\"key\" must be a key name, got " + JsonKindName(name));
  const auto key = KeyFromName(name.get<std::string>());
  if (!key) return reader.Fail("unknown key " + Quoted(name.get<std::string>()));
  bool down = false;
  // "down" has no default; a key line without it fails. The event is assigned after the last
  // check, so a failure leaves it as it was.
  if (!reader.ReadBool("down", down)) return false;
  event = InputEvent::KeyChange(*key, down);
  return true;
}

bool ReadMouse(const Json& line, LineReader& reader, InputEvent& event) {
  const Json& name = line["mouse"];
  const std::string text = name.is_string() ? name.get<std::string>() : "";
  const auto it = std::find(kButtonNames.begin(), kButtonNames.end(), text);
  // A value that is not a string ends up here too, and is then shown as its JSON text.
  if (it == kButtonNames.end()) {
    return reader.Fail("unknown mouse button " + (name.is_string() ? Quoted(text) : name.dump()) +
                       "; expected \"left\", \"right\" or \"middle\"");
  }
  // The distance from the start of the table is the button number, so "right" gives 1.
  const int button = static_cast<int>(it - kButtonNames.begin());
  bool down = false;
  if (!reader.ReadBool("down", down)) return false;
  // Only when both are absent does the pointer stay in place. With just one of them, ReadPosition
  // fails and names the other.
  if (!line.contains("x") && !line.contains("y")) {
    event = InputEvent::MouseButtonInPlace(button, down);
    return true;
  }
  Vec2 position;
  if (!reader.ReadPosition(position)) return false;
  event = InputEvent::MouseButton(button, down, position);
  return true;
}

bool ReadMove(const Json& line, LineReader& reader, InputEvent& event) {
  // Compares type and value, so 1 or "true" is refused as well.
  if (line["move"] != Json(true)) return reader.Fail("\"move\" must be true");
  Vec2 position;
  if (!reader.ReadPosition(position)) return false;
  event = InputEvent::MouseMove(position);
  return true;
}

bool ReadTouch(const Json& line, LineReader& reader, InputEvent& event) {
  const Json& finger = line["touch"];
  // The sign is checked first, so a negative number is never converted to a huge unsigned one.
  if (!IsCountingNumber(finger) || finger.get<std::uint64_t>() > kMaxFinger) {
    return reader.Fail("\"touch\" must be a finger number from 0 to " + std::to_string(kMaxFinger) + ", got " + finger.dump());
  }
  if (!reader.Require("phase")) return false;
  const Json& phaseName = line["phase"];
  TouchPhase phase = TouchPhase::Began;
  // Lowered before the lookup, so "Began" is looked up as "began".
  if (!phaseName.is_string() || !EnumFromName(LowerCase(phaseName.get<std::string>()), phase)) {
    return reader.Fail("unknown touch phase " + phaseName.dump() + "; expected one of " + EnumNameList<TouchPhase>());
  }
  Vec2 position;
  if (!reader.ReadPosition(position)) return false;
  event = InputEvent::TouchChange(finger.get<int>(), phase, position);
  return true;
}

bool ReadStick(const Json& line, LineReader& reader, InputEvent& event) {
  const Json& value = line["stick"];
  // The size is checked before the elements are touched. Their range is not checked here; Input
  // clamps each axis to -1..1 when it applies the event.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    return reader.Fail("\"stick\" must be [x, y] with two numbers, got " + value.dump());
  }
  event = InputEvent::GamepadStick(Vec2(value[0].get<float>(), value[1].get<float>()));
  return true;
}

bool ReadGamepad(const Json& line, LineReader& reader, InputEvent& event) {
  const Json& value = line["gamepad"];
  if (!value.is_boolean()) return reader.Fail("\"gamepad\" must be true or false, got " + JsonKindName(value));
  event = InputEvent::GamepadConnection(value.get<bool>());
  return true;
}

}  // namespace

Json InputEventToJson(const InputEvent& event, std::uint64_t frame) {
  Json line = Json::object();
  line["frame"] = frame;
  switch (event.kind) {
    case InputEventKind::Key:
      line["key"] = KeyName(event.key);
      line["down"] = event.down;
      break;
    case InputEventKind::MouseButton:
      // The clamp keeps the index inside the table: button 7 would be written as "middle" and -1
      // as "left". Input::Queue lets neither through.
      line["mouse"] = kButtonNames[static_cast<std::size_t>(std::clamp(event.button, 0, kMouseButtonCount - 1))];
      line["down"] = event.down;
      // Leaving out x and y is what makes the line read back as a button change in place.
      if (event.hasPosition) {
        line["x"] = event.position.x;
        line["y"] = event.position.y;
      }
      break;
    case InputEventKind::MouseMove:
      // Only marks the kind, and ReadMove insists on true; the data is in x and y.
      line["move"] = true;
      line["x"] = event.position.x;
      line["y"] = event.position.y;
      break;
    case InputEventKind::Touch:
      line["touch"] = event.finger;
      line["phase"] = EnumName(event.phase);
      line["x"] = event.position.x;
      line["y"] = event.position.y;
      break;
    case InputEventKind::GamepadStick:
      line["stick"] = Json::array({event.position.x, event.position.y});
      break;
    case InputEventKind::GamepadConnection:
      line["gamepad"] = event.down;
      break;
  }
  return line;
}

bool InputEventFromJson(const Json& line, FramedInputEvent& out, std::string& error) {
  // Needed because LineReader::Fail does not replace a message that is already there.
  error.clear();
  if (!line.is_object()) {
    error = "expected an object such as {\"frame\":0,\"key\":\"W\",\"down\":true}, got " + JsonKindName(line);
    return false;
  }
  LineReader reader(line, error);
  // Written before the event is checked, so after a failure out may hold the new frame with the
  // old event.
  if (!reader.ReadFrame(out.frame)) return false;
  const std::string_view kind = KindOf(line, error);
  // An empty kind has already set its own error, and CheckFields would overwrite it.
  if (kind.empty() || !CheckFields(line, kind, error)) return false;
  if (kind == "key") return ReadKey(line, reader, out.event);
  if (kind == "mouse") return ReadMouse(line, reader, out.event);
  if (kind == "move") return ReadMove(line, reader, out.event);
  if (kind == "touch") return ReadTouch(line, reader, out.event);
  if (kind == "stick") return ReadStick(line, reader, out.event);
  return ReadGamepad(line, reader, out.event);
}

}  // namespace engine
