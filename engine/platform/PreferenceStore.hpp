#pragma once
// The player's preferences: text values by key, kept in prefs.json in the data folder. Saving is
// cheap for the caller (a snapshot is serialised and handed to a background writer) and durable on
// disk; a file that cannot be read is moved aside, never overwritten.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/BackgroundFileWriter.hpp"

namespace engine {

class PreferenceStore {
 public:
  // Creates the folder if missing and loads prefs.json from it when present.
  explicit PreferenceStore(std::filesystem::path dataFolder);
  // Finishes pending saves before returning.
  ~PreferenceStore() = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Queries
  bool HasKey(std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  std::filesystem::path FilePath() const;

  // Editing (in memory until the next Save)
  void SetString(std::string key, std::string value);
  void DeleteKey(std::string_view key);

  // Copies the file as it is on disk to prefs.json.corrupt-<stamp> (used when one stored value
  // turns out unreadable, so the next save cannot lose it); empty path when there was no file
  // or the copy failed, and then saving is off for the run so the file stays as it is.
  std::filesystem::path KeepCopyAside();
  // For the warning that follows KeepCopyAside: "kept a copy as '...'", or that none was kept
  // and what that means for saving.
  std::string DescribeCopyAside(const std::filesystem::path& copy) const;

  // Persisting
  // Snapshots the whole store for the background writer; returns without touching the disk.
  void Save();
  // Blocks until everything saved so far is on disk, or its failure has been reported.
  void Flush();
  // Whether a save is still being written; once not, IsSavedToDisk tells how it went.
  bool IsWriting() const { return !writer.IsSettled(); }
  // Whether the file holds the newest flushed save: false after a failed write, or when an
  // unreadable file could not be moved aside and saving is off.
  bool IsSavedToDisk() const { return canSave && !writer.IsFailing(); }
  // How many times Save() has been called; lets the app report saves without a log in game code.
  int saveCount() const { return saveCount_; }

 private:
  void Load();
  void SetAsideUnreadable(const std::string& reason);
  std::string Serialise() const;

  std::filesystem::path dataFolder;
  std::map<std::string, std::string, std::less<>> values;
  // False when an unreadable file could not be moved aside, or a copy of it kept: saving would destroy it.
  bool canSave = true;
  int saveCount_ = 0;
  BackgroundFileWriter writer;
};

}  // namespace engine
