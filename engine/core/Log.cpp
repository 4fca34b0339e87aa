/*
 * Passes each message to one replaceable sink, with a mutex covering both the call and the
 * replacement, so messages from several threads don't interleave.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex sinkMutex;

void WriteToStderr(LogLevel level, std::string_view message) {
  const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
  // The precision bounds the read, as a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

LogSink& Sink() {
  static LogSink sink = WriteToStderr;
  return sink;
}

void Emit(LogLevel level, std::string_view message) {
  std::lock_guard lock(sinkMutex);
  // Runs with the lock held, so a sink must not log or call SetLogSink.
  Sink()(level, message);
}

}  // namespace

void LogInfo(std::string_view message) { Emit(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Emit(LogLevel::Warning, message); }
void LogError(std::string_view message) { Emit(LogLevel::Error, message); }

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(sinkMutex);
  LogSink previous = std::move(Sink());
  // An empty sink restores stderr output, which keeps Sink() callable.
  Sink() = sink ? std::move(sink) : LogSink(WriteToStderr);
  return previous;
}

}  // namespace engine
