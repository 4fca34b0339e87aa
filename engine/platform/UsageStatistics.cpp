#include "engine/platform/UsageStatistics.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"

namespace engine {
namespace {

// 2026-12-23T07:15:00.123Z
std::string UtcIsoTimeNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
  return text;
}

std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Built by hand to keep the field order event, args, time that readers of the log expect.
std::string FormatLine(const nlohmann::json& name, const nlohmann::json& arguments, const std::string& time) {
  return "{\"event\":" + Dump(name) + ",\"args\":" + Dump(arguments) + ",\"time\":\"" + time + "\"}\n";
}

}  // namespace

UsageStatistics::UsageStatistics(std::filesystem::path dataFolder)
    : folder(std::move(dataFolder)), file(folder / "events.jsonl") {
  std::string error;
  if (!EnsureFolder(folder, &error)) {
    LogWarning("usage statistics will not be logged: " + error);
    return;
  }
  Open();
}

UsageStatistics::~UsageStatistics() {
  if (fd >= 0) ::close(fd);
}

void UsageStatistics::Send(std::string_view eventName, nlohmann::json arguments) {
  if (arguments.is_null()) arguments = nlohmann::json::object();
  const std::string time = UtcIsoTimeNow();
  const nlohmann::json name(eventName);
  AppendLine(FormatLine(name, arguments, time));
  sent.push_back(nlohmann::json{{"event", name}, {"args", std::move(arguments)}, {"time", time}});
  ++sentCount_;
  if (sent.size() > kKeptEvents) sent.pop_front();
}

// Opened without blocking and kept only when it is a regular file, so a FIFO in its place cannot
// stall the game.
void UsageStatistics::Open() {
  fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
  // ENXIO: a FIFO that nobody reads.
  const bool fifoWithoutReader = fd < 0 && errno == ENXIO;
  if (fd < 0 && !fifoWithoutReader) {
    LogWarning("cannot open usage log '" + file.string() + "': " + std::strerror(errno));
    return;
  }
  struct stat info {};
  if (fifoWithoutReader || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    LogWarning("usage log '" + file.string() + "' is not a regular file; events will not be logged");
    if (fd >= 0) ::close(fd);
    fd = -1;
    return;
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
}

void UsageStatistics::AppendLine(const std::string& line) {
  if (fd < 0) return;
  ReopenIfRemoved();
  WriteLine(line);
}

// One fstat per line written: events come a few a level, and a line written into a removed file
// would be lost for good.
void UsageStatistics::ReopenIfRemoved() {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_nlink > 0) return;
  ::close(fd);
  fd = -1;
  std::string error;
  if (!EnsureFolder(folder, &error)) {
    LogWarning("usage log '" + file.string() + "' was removed and cannot be made again: " + error);
    return;
  }
  // Made again without a word, as the profile's save makes its folder again.
  Open();
  for (const nlohmann::json& event : sent) {
    WriteLine(FormatLine(event.at("event"), event.at("args"), event.at("time").get<std::string>()));
  }
}

// One write call per line, so the line lands whole even if the game dies right after.
void UsageStatistics::WriteLine(const std::string& line) {
  if (fd < 0) return;
  ssize_t written = -1;
  do {
    written = ::write(fd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  const bool ok = written == static_cast<ssize_t>(line.size());
  if (!ok && !failing) {
    LogWarning("cannot append to usage log '" + file.string() + "': " +
               (written < 0 ? std::strerror(errno) : "short write"));
  }
  failing = !ok;
}

}  // namespace engine
