#include "engine/platform/BackgroundFileWriter.hpp"

#include <system_error>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/platform/DurableFile.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserStorage.hpp"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser build has no threads: each snapshot is written (to memory) as it is submitted and
// copied into the browser's storage. A copy the browser refuses counts as a failed write, so the
// next snapshot is tried again even when unchanged.
BackgroundFileWriter::BackgroundFileWriter(std::filesystem::path file) : file(std::move(file)) {}

BackgroundFileWriter::~BackgroundFileWriter() = default;

void BackgroundFileWriter::Submit(std::string bytes) {
  if (hasSubmitted && !failing && bytes == lastSubmitted) return;
  lastSubmitted = bytes;
  hasSubmitted = true;
  WriteSnapshot(bytes);
  if (failing) return;
  std::string error;
  failing = !KeepInBrowserStorage(file, &error);
  if (failing && !browserRefusing) {
    LogWarning("cannot keep '" + file.string() + "' in the browser's storage, keeping the copy saved there before: " +
               error + "; each save tries again");
  }
  browserRefusing = failing;
}

void BackgroundFileWriter::Flush() {}

bool BackgroundFileWriter::IsSettled() const { return true; }

void BackgroundFileWriter::RunWriter() {}
#else
BackgroundFileWriter::BackgroundFileWriter(std::filesystem::path file)
    : file(std::move(file)), writer([this] { RunWriter(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
  Flush();
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  writer.join();
}

void BackgroundFileWriter::Submit(std::string bytes) {
  std::unique_lock lock(mutex);
  if (hasSubmitted && !failing && bytes == lastSubmitted) return;
  lastSubmitted = bytes;
  hasSubmitted = true;
  // A snapshot still waiting is superseded; the old string is freed after unlocking.
  std::optional<std::string> superseded = std::exchange(pending, std::move(bytes));
  ++submittedCount;
  lock.unlock();
  wake.notify_one();
}

void BackgroundFileWriter::Flush() {
  std::unique_lock lock(mutex);
  written.wait(lock, [this] { return settledCount == submittedCount; });
}

bool BackgroundFileWriter::IsSettled() const {
  std::lock_guard lock(mutex);
  return settledCount == submittedCount;
}

void BackgroundFileWriter::RunWriter() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return pending.has_value() || stopping; });
    if (!pending) return;
    std::string bytes = std::move(*pending);
    pending.reset();
    const std::uint64_t covers = submittedCount;
    lock.unlock();
    WriteSnapshot(bytes);
    lock.lock();
    settledCount = covers;
    written.notify_all();
  }
}
#endif

// Runs on the writer thread. Warns once per streak of failures so a full disk does not flood the log.
void BackgroundFileWriter::WriteSnapshot(const std::string& bytes) {
  std::string error;
  const bool ok = WriteFileDurably(file, bytes, &error);
  bool firstFailure = false;
  {
    std::lock_guard lock(mutex);
    firstFailure = !ok && !failing;
    failing = !ok;
  }
  if (!firstFailure) return;
  std::error_code code;
  const char* kept =
      std::filesystem::is_regular_file(file, code) ? "keeping the previous file" : "there is no previous file";
  LogWarning("cannot save '" + file.string() + "', " + kept + ": " + error);
}

}  // namespace engine
