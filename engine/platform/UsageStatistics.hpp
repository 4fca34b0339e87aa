#pragma once
// The usage-statistics service: each event becomes one JSON line in events.jsonl in the data
// folder, {"event":NAME,"args":{...},"time":ISO-8601 UTC}. Losing the log never stops the game.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class UsageStatistics {
 public:
  // Opens events.jsonl for appending, creating the folder if missing; warns once if it cannot.
  // When the file is removed while open (the data folder deleted mid-run), the next event starts
  // a new one there, holding the events still kept in memory.
  explicit UsageStatistics(std::filesystem::path dataFolder);
  ~UsageStatistics();
  UsageStatistics(const UsageStatistics&) = delete;
  UsageStatistics& operator=(const UsageStatistics&) = delete;

  // Reporting
  // Appends one complete line; null arguments are logged as {}.
  void Send(std::string_view eventName, nlohmann::json arguments = nlohmann::json::object());

  // Queries
  // The latest events sent by this instance, as written, oldest first: at most kKeptEvents, so a
  // run of any length holds the same memory (the log file has them all).
  static constexpr std::size_t kKeptEvents = 32;
  const std::deque<nlohmann::json>& Sent() const { return sent; }
  // Every event this instance has sent, kept or not.
  std::uint64_t sentCount() const { return sentCount_; }
  std::filesystem::path FilePath() const { return file; }

 private:
  void Open();
  void AppendLine(const std::string& line);
  void ReopenIfRemoved();
  void WriteLine(const std::string& line);

  std::filesystem::path folder;
  std::filesystem::path file;
  std::deque<nlohmann::json> sent;
  std::uint64_t sentCount_ = 0;
  int fd = -1;
  // One warning per streak of failed writes.
  bool failing = false;
};

}  // namespace engine
