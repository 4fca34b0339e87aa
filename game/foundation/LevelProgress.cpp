/*
 * Saves and restores how much of each order line is paid, as JSON text in the preference store.
 * Resume must come first: it finds the store, remembers the untouched orders and applies a stored
 * record that passes both FromJson and Mismatch. Note then rebuilds the whole record from those
 * remembered orders and the current amounts, until Finish deletes it and blocks further notes.
 * Payments are matched to lines by position, so the order of the list matters.
 */
#include "game/foundation/LevelProgress.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PreferenceStore.hpp"

namespace game {

namespace {

using engine::Json;

// The type test comes first, so fractions and strings are refused, and the range test precedes the
// conversion, so a number too large for 32 bits is reported instead of cut down.
bool ReadInt(const Json& value, const std::string& what, std::int32_t& out, std::string& why) {
  if (!value.is_number_integer() || !engine::WholeNumberFits<std::int32_t>(value)) {
    why = what + " is not a whole number in range";
    return false;
  }
  out = value.get<std::int32_t>();
  return true;
}

bool ReadOrders(const Json& document, std::vector<BottleCost>& orders, std::string& why) {
  const auto found = document.find("orders");
  if (found == document.end() || !found->is_array()) {
    why = "\"orders\" is not a list";
    return false;
  }
  for (const Json& line : *found) {
    BottleCost read;
    std::int32_t type = 0;
    if (!line.is_object() || !line.contains("type") || !line.contains("amount")) {
      why = "\"orders\" holds something other than {\"type\", \"amount\"} lines";
      return false;
    }
    if (!ReadInt(line["type"], "an order's \"type\"", type, why) ||
        !ReadInt(line["amount"], "an order's \"amount\"", read.amount, why)) {
      return false;
    }
    // The cast accepts numbers that name no fruit kind; Mismatch later compares the kind with the
    // scene's own line.
    read.type = static_cast<EFruitType>(type);
    orders.push_back(read);
  }
  return true;
}

bool ReadPaid(const Json& document, std::vector<std::int32_t>& paid, std::string& why) {
  const auto found = document.find("paid");
  if (found == document.end() || !found->is_array()) {
    why = "\"paid\" is not a list";
    return false;
  }
  for (const Json& amount : *found) {
    std::int32_t read = 0;
    if (!ReadInt(amount, "a \"paid\" entry", read, why)) return false;
    paid.push_back(read);
  }
  return true;
}

// The lines as they stand; a missing line counts as an empty one, so positions stay aligned.
std::vector<BottleCost> Snapshot(const std::vector<BottleCostRef>& lines) {
  // The amounts are copied out of the shared records, so paying a line down later leaves the
  // snapshot as it was.
  std::vector<BottleCost> snapshot;
  for (const BottleCostRef& line : lines) snapshot.push_back(line ? *line : BottleCost{});
  return snapshot;
}

std::string Describe(const std::vector<BottleCost>& orders) {
  std::string text;
  for (const BottleCost& line : orders) {
    if (!text.empty()) text += ", ";
    text += std::to_string(static_cast<std::int32_t>(line.type)) + " x" + std::to_string(line.amount);
  }
  return "[" + text + "]";
}

}  // namespace

std::string LevelProgress::ToJson(const Record& record) {
  Json orders = Json::array();
  for (const BottleCost& line : record.orders) {
    orders.push_back({{"type", static_cast<std::int32_t>(line.type)}, {"amount", line.amount}});
  }
  // An order of 5 with 2 paid is written as amount 5 and paid 2; what remains is not stored.
  return Json{{"level", record.level}, {"orders", orders}, {"paid", record.paid}}.dump();
}

std::optional<LevelProgress::Record> LevelProgress::FromJson(const std::string& text, std::string* whyOut) {
  std::string why;
  Json document;
  Record record;
  bool ok = false;
  if (!engine::ParseBoundedJson(text, document, why)) {
    why = "it is not JSON: " + why;
  } else if (!document.is_object()) {
    why = "it is not a JSON object";
  } else if (!document.contains("level")) {
    why = "it has no \"level\"";
  } else {
    // The chain stops at the first part that fails, so the reason names that part. A half-filled
    // record never leaves this function.
    ok = ReadInt(document["level"], "\"level\"", record.level, why) && ReadOrders(document, record.orders, why) &&
         ReadPaid(document, record.paid, why);
  }
  if (!ok) {
    if (whyOut) *whyOut = why;
    return std::nullopt;
  }
  return record;
}

void LevelProgress::Resume(engine::World& world, std::int32_t level, const std::vector<BottleCostRef>& lines) {
  store_ = world.Find<engine::PreferenceStore>();
  resumed_ = true;
  level_ = level;
  // This must happen before any line is lowered: Note and Mismatch both measure against the full
  // orders.
  orders_ = Snapshot(lines);
  const std::optional<std::string> text = store_ ? store_->GetString(PrefsKey) : std::nullopt;
  if (!text) return;
  std::string why;
  const std::optional<Record> record = FromJson(*text, &why);
  if (record) why = Mismatch(*record);
  // An empty reason means the record was read and fits; each failure path in FromJson sets one.
  if (!why.empty()) return SetAside(why);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An order of 5 with 2 paid resumes at 3. The indexes line up because the snapshot has one
    // entry per line and Mismatch has checked the size of the paid list.
    if (lines[i]) lines[i]->amount = orders_[i].amount - record->paid[i];
  }
}

void LevelProgress::Note(const std::vector<BottleCostRef>& lines) const {
  if (!resumed_ || finished_ || !store_) return;
  Record record{level_, orders_, {}};
  const std::vector<BottleCost> now = Snapshot(lines);
  bool anyPaid = false;
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    // An order of 5 now standing at 3 counts as 2 paid. A line raised above its order counts as 0,
    // since Mismatch would refuse a negative payment.
    const std::int32_t paid = i < now.size() ? std::max(0, orders_[i].amount - now[i].amount) : 0;
    record.paid.push_back(paid);
    anyPaid |= paid > 0;
  }
  if (anyPaid) {
    store_->SetString(PrefsKey, ToJson(record));
  } else {
    // With nothing paid there is nothing to resume, so an earlier record is removed as well.
    store_->DeleteKey(PrefsKey);
  }
}

void LevelProgress::Finish() {
  if (!resumed_) return;
  // Set even without a store; from here on Note returns early.
  finished_ = true;
  if (store_) store_->DeleteKey(PrefsKey);
}

std::string LevelProgress::Mismatch(const Record& record) const {
  if (record.level != level_) {
    return "it is for level " + std::to_string(record.level) + ", not level " + std::to_string(level_);
  }
  // The four-iterator form also compares lengths, so a list with a line more or less does not
  // match.
  const bool sameOrders = std::equal(record.orders.begin(), record.orders.end(), orders_.begin(), orders_.end(),
                                     [](const BottleCost& a, const BottleCost& b) {
                                       return a.type == b.type && a.amount == b.amount;
                                     });
  if (!sameOrders) return "its orders " + Describe(record.orders) + " are not this level's " + Describe(orders_);
  // This has to precede the loop below, which indexes the paid list by order line.
  if (record.paid.size() != orders_.size()) return "it pays " + std::to_string(record.paid.size()) + " lines, not " +
                                                   std::to_string(orders_.size());
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    // For an order of 5, payments from 0 to 5 pass; 6 would resume the line at -1.
    if (record.paid[i] < 0 || record.paid[i] > orders_[i].amount) {
      return "line " + std::to_string(i + 1) + " is paid " + std::to_string(record.paid[i]) + " of " +
             std::to_string(orders_[i].amount);
    }
  }
  return {};
}

// The file keeps the text as it was; the store forgets it, so the next save does not carry it on.
void LevelProgress::SetAside(const std::string& why) const {
  // Resume gets here only after reading text from the store, so the pointer is set.
  engine::PreferenceStore& store = *store_;
  // The copy has to be made before the key is deleted below, or the refused text would be missing
  // from it.
  const std::filesystem::path copy = store.KeepCopyAside();
  engine::LogWarning(std::string("the level progress \"") + PrefsKey + "\" in '" + store.FilePath().string() +
                     "' does not fit level " + std::to_string(level_) + " (" + why + "); " +
                     store.DescribeCopyAside(copy) +
                     " and starting the level fresh");
  store.DeleteKey(PrefsKey);
}

}  // namespace game
