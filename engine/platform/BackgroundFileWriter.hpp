#pragma once
// Keeps durable file writes (fsync costs milliseconds) off the caller's thread. One writer thread
// per file; when several snapshots queue up only the newest is written, so a caller saving every
// second never builds a backlog.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class BackgroundFileWriter {
 public:
  explicit BackgroundFileWriter(std::filesystem::path file);
  // Writes whatever is still queued, then stops the thread.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Writing
  // Queues the bytes as the file's next content and returns at once. Bytes equal to the last
  // submitted ones are dropped unless the last write failed, so an idle caller costs no disk work.
  void Submit(std::string bytes);
  // The next Submit writes even bytes equal to the last ones (the file was removed, say).
  void ForgetLastSubmitted() { hasSubmitted = false; }
  // Blocks until every submitted snapshot has been written or its failure reported.
  void Flush();

  // Queries
  const std::filesystem::path& FilePath() const { return file; }
  // Whether every submitted snapshot has been written or its failure reported, without waiting.
  bool IsSettled() const;
  // Whether the newest write failed (a full disk, say): the file holds an older snapshot.
  bool IsFailing() const {
    std::lock_guard lock(mutex);
    return failing;
  }

 private:
  void RunWriter();
  void WriteSnapshot(const std::string& bytes);

  std::filesystem::path file;
  // Caller's side only: what it handed over last, to drop unchanged snapshots.
  std::string lastSubmitted;
  bool hasSubmitted = false;

  // Shared with the writer thread, guarded by mutex.
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable written;
  std::optional<std::string> pending;
  std::uint64_t submittedCount = 0;
  std::uint64_t settledCount = 0;
  bool failing = false;
  bool stopping = false;
#ifdef __EMSCRIPTEN__
  // Whether the browser refused the newest copy; warns once per streak of refusals.
  bool browserRefusing = false;
#endif

  // Last, so it starts after every field it reads is built.
  std::thread writer;
};

}  // namespace engine
