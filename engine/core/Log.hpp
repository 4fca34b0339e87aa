#pragma once
// Warnings and notices go through one sink so tests can capture them and the game can
// guarantee "one warning naming the file" without scattering fprintf calls.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// Replaces the sink (stderr by default); returns the previous one so a test can restore it.
LogSink SetLogSink(LogSink sink);

}  // namespace engine
