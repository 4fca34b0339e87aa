#pragma once
// The usage-statistics service: each event becomes one JSON line in events.jsonl in the data
// folder, {"event":NAME,"args":{...},"time":ISO-8601 UTC}. Losing the log never stops the game.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class UsageStatistics {
 public:
  // Opens events.jsonl for appending, creating the folder if missing; warns once if it cannot.
  explicit UsageStatistics(std::filesystem::path dataFolder);
  ~UsageStatistics();
  UsageStatistics(const UsageStatistics&) = delete;
  UsageStatistics& operator=(const UsageStatistics&) = delete;

  // Reporting
  // Appends one complete line; null arguments are logged as {}.
  void Send(std::string_view eventName, nlohmann::json arguments = nlohmann::json::object());

  // Queries
  // Events sent by this instance, as written, oldest first.
  const std::vector<nlohmann::json>& Sent() const { return sent; }
  std::filesystem::path FilePath() const { return file; }

 private:
  void Open();
  void AppendLine(const std::string& line);

  std::filesystem::path file;
  std::vector<nlohmann::json> sent;
  int fd = -1;
  // One warning per streak of failed writes.
  bool failing = false;
};

}  // namespace engine
