/*
 * Checks the usage log: Send adds one JSON object as a line to events.jsonl and keeps the same
 * object in memory, where Sent returns it. The tests read the file back right after Send with no
 * flush in between, so a line has to be readable once Send returns. Other tests put a folder or a
 * FIFO under the log's name, or delete the folder during the run, and check that events are still
 * remembered and how many warnings appear.
 */
#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <regex>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlatformTestSupport.hpp"
#include "engine/platform/UsageStatistics.hpp"

namespace engine {
namespace {

using test::LogCapture;
using test::ReadFile;
using test::TempFolder;

// A newline at the very end adds no empty entry, so for a log of finished lines the size is the
// number of events.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Seconds between an ISO 8601 UTC stamp and now.
double SecondsFromNow(const std::string& stamp) {
  // get_time stops after the whole seconds and leaves the fraction unread, so the result can be up
  // to a second too large. timegm takes the fields as UTC, where mktime would apply the local time
  // zone.
  std::tm utc{};
  std::istringstream in(stamp);
  in >> std::get_time(&utc, "%Y-%m-%dT%H:%M:%S");
  const auto then = std::chrono::system_clock::from_time_t(timegm(&utc));
  return std::chrono::duration<double>(std::chrono::system_clock::now() - then).count();
}

TEST(UsageStatistics, EachEventIsOneJsonLineWithNameArgumentsAndUtcTime) {
  TempFolder temp;
  UsageStatistics statistics(temp.path);
  statistics.Send("level_complete", {{"level", 3}, {"money", 250}});
  // Null arguments are written as an empty object, as expectedArgs shows.
  statistics.Send("app_open", nullptr);
  // Quotes and line breaks must be escaped: a raw line break would split the event over two lines.
  statistics.Send("bottle \"sold\"", {{"note", "line\nbreak"}});

  const std::string text = ReadFile(temp.path / "events.jsonl");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 3u);
  const nlohmann::json expectedArgs[] = {{{"level", 3}, {"money", 250}}, nlohmann::json::object(), {{"note", "line\nbreak"}}};
  const char* expectedNames[] = {"level_complete", "app_open", "bottle \"sold\""};
  const std::regex isoUtc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Looked up in the raw text, because parsing loses the order of the fields: nlohmann's default
    // object sorts its keys and would put args first.
    EXPECT_EQ(lines[i].rfind("{\"event\":", 0), 0u) << "the event name leads the line";
    const nlohmann::json event = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(event.size(), 3u);
    EXPECT_EQ(event["event"], expectedNames[i]);
    EXPECT_EQ(event["args"], expectedArgs[i]);
    const std::string time = event["time"];
    EXPECT_TRUE(std::regex_match(time, isoUtc)) << time;
    EXPECT_LT(std::abs(SecondsFromNow(time)), 60.0) << "wall clock in UTC";
    EXPECT_EQ(statistics.Sent().at(i), event);
  }
}

TEST(UsageStatistics, NewRunAppendsToTheLogAndRemembersOnlyItsOwnEvents) {
  TempFolder temp;
  { UsageStatistics(temp.path).Send("first_run", {}); }
  // The first instance was a temporary and is already gone, so this one opens a log that holds one
  // line.
  UsageStatistics second(temp.path);
  second.Send("second_run", {{"n", 1}});

  const std::vector<std::string> lines = Lines(ReadFile(temp.path / "events.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "first_run");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "second_run");
  ASSERT_EQ(second.Sent().size(), 1u);
  EXPECT_EQ(second.Sent()[0]["event"], "second_run");
}

TEST(UsageStatistics, LogThatCannotBeOpenedWarnsOnceAndEventsStillCount) {
  TempFolder temp;
  // A folder cannot be opened as a file for writing, even by root.
  std::filesystem::create_directory(temp.path / "events.jsonl");
  LogCapture log;
  UsageStatistics statistics(temp.path);
  statistics.Send("a", {});
  statistics.Send("b", {});

  const std::vector<std::string> warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find((temp.path / "events.jsonl").string()), std::string::npos) << warnings[0];
  EXPECT_EQ(statistics.Sent().size(), 2u);
}

// A FIFO under the log's name would block the start until someone read it.
TEST(UsageStatistics, ALogThatIsNotARegularFileIsLeftAloneWithOneWarning) {
  TempFolder temp;
  const std::filesystem::path file = temp.path / "events.jsonl";
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  LogCapture log;

  // Runs from before the log is opened until after Send, so a block in either one is caught.
  test::FifoUnblocker unblocker(file);
  UsageStatistics statistics(temp.path);
  statistics.Send("game_started", {{"level", "1"}});
  EXPECT_FALSE(unblocker.Finish()) << "opening the log blocked";

  EXPECT_EQ(statistics.Sent().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  const std::vector<std::string> warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("not a regular file"), std::string::npos) << warnings[0];
}

// Deleting the data folder mid-run must not send the rest of the run's events into a removed file.
TEST(UsageStatistics, ALogRemovedWhileOpenIsStartedAgainWithTheEventsKeptInMemory) {
  TempFolder temp;
  const std::filesystem::path folder = temp.path / "data";
  UsageStatistics statistics(folder);
  statistics.Send("game_started", {{"level", "1"}});
  statistics.Send("game_finished", {{"level", "1"}});
  // The first two lines go with the folder. The next Send has to notice and write them again from
  // memory, so the new file holds two old and two new events in their original order.
  std::filesystem::remove_all(folder);
  LogCapture log;

  statistics.Send("game_started", {{"level", "2"}});
  statistics.Send("game_finished", {{"level", "2"}});

  const std::vector<std::string> lines = Lines(ReadFile(folder / "events.jsonl"));
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("{\"event\":", 0), 0u) << lines[i];
    // Line i matches entry i only while memory has not dropped any events yet.
    EXPECT_EQ(nlohmann::json::parse(lines[i]), statistics.Sent().at(i));
  }
  EXPECT_TRUE(log.Warnings().empty());
}

// A long run sends two events a level: the log file takes them all, memory only the latest.
TEST(UsageStatistics, MemoryKeepsOnlyTheLatestEventsWhileTheFileKeepsThemAll) {
  TempFolder temp;
  UsageStatistics statistics(temp.path);
  // Has to be larger than kKeptEvents, or nothing would be dropped from memory.
  constexpr int kEvents = 1000;
  for (int i = 0; i < kEvents; ++i) statistics.Send("game_started", {{"level", std::to_string(i)}});

  EXPECT_EQ(statistics.sentCount(), static_cast<std::uint64_t>(kEvents));
  ASSERT_EQ(statistics.Sent().size(), UsageStatistics::kKeptEvents);
  EXPECT_EQ(statistics.Sent().back()["args"]["level"], std::to_string(kEvents - 1));
  // The oldest event kept is the total minus the limit: with a limit of 256, memory would hold
  // levels 744 to 999.
  EXPECT_EQ(statistics.Sent().front()["args"]["level"], std::to_string(kEvents - UsageStatistics::kKeptEvents));
  EXPECT_EQ(Lines(ReadFile(temp.path / "events.jsonl")).size(), static_cast<std::size_t>(kEvents));
}

}  // namespace
}  // namespace engine
