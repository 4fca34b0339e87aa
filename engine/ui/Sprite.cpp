/*
 * Loads pictures in two stages: opening a sprite checks its path, its PNG signature and the size
 * in its header, and the pixels are decoded later, on the first pixels() call. LoadSprite turns a
 * name into a path for Open, while FromPixels needs no file at all. Both kinds of sprite go
 * through the same once-flag, so the pixel buffer is filled at most once.
 */
#include "engine/ui/Sprite.hpp"

#include <stb_image.h>

#include <cstring>
#include <fstream>

#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

// Judges the path by its text alone, without touching the disk: "icons/money.png" passes, while
// "a/../b.png" is refused even though it would end up inside.
bool StaysInsideFolder(const std::filesystem::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  for (const auto& part : relative) {
    if (part == "..") return false;
  }
  return true;
}

// stb also reads TGA, PSD, HDR and more; a file of another format can claim a picture of
// gigabytes in a few bytes, so sprites are PNGs only, as their names say.
bool StartsWithPngSignature(const std::filesystem::path& file) {
  static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  char start[sizeof kSignature] = {};
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened or holds fewer than eight bytes fails the read and so counts as
  // not a PNG.
  return in.read(start, sizeof start) && std::memcmp(start, kSignature, sizeof start) == 0;
}

}  // namespace

Sprite::Sprite(std::string name, std::filesystem::path file, int width, int height)
    : name_(std::move(name)), file_(std::move(file)), width_(width), height_(height) {}

std::shared_ptr<Sprite> Sprite::Open(std::string name, std::filesystem::path file, std::string& error) {
  // With an error code the lookup returns false on failure instead of throwing.
  std::error_code code;
  if (!std::filesystem::is_regular_file(file, code)) {
    error = "no file " + file.string();
    return nullptr;
  }
  if (!StartsWithPngSignature(file)) {
    error = file.string() + " is not a readable image (not a PNG file)";
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  if (!stbi_info(file.string().c_str(), &width, &height, &channels)) {
    error = file.string() + " is not a readable image (" + std::string(stbi_failure_reason()) + ")";
    return nullptr;
  }
  return std::make_shared<Sprite>(std::move(name), std::move(file), width, height);
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
  auto sprite = std::make_shared<Sprite>(std::move(name), std::filesystem::path{}, width, height);
  // Mark the decode as done so the given pixels are never replaced.
  std::call_once(sprite->decodeOnce_, [&] { sprite->pixels_ = std::move(rgba); });
  return sprite;
}

const std::vector<std::uint8_t>& Sprite::pixels() const {
  // Threads that ask at the same time wait for a single decode. A failed decode uses up the flag
  // too, so it is not tried again.
  std::call_once(decodeOnce_, [this] { DecodePixels(); });
  return pixels_;
}

// Asking is not free: the first call decodes the file.
bool Sprite::HasPixels() const { return !pixels().empty(); }

void Sprite::DecodePixels() const {
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb return RGBA whatever channels the file has.
  stbi_uc* data = stbi_load(file_.string().c_str(), &width, &height, &channels, 4);
  // A file replaced by one of another size is refused, since its pixels would disagree with
  // width() and height().
  if (!data || width != width_ || height != height_) {
    LogWarning("sprite \"" + name_ + "\": cannot read the pixels of " + file_.string() +
               (data ? " (its size changed since it was opened)" : " (" + std::string(stbi_failure_reason()) + ")"));
    if (data) stbi_image_free(data);
    return;
  }
  // The cast comes first so that the product is computed as size_t; 64 by 32 pixels give 8192
  // bytes.
  pixels_.assign(data, data + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(data);
}

std::shared_ptr<Sprite> LoadSprite(AssetLibrary& library, std::string_view name, std::string& error) {
  // Appending, rather than replacing an extension, keeps dots in the name: "coin.v2" becomes
  // "coin.v2.png".
  const std::filesystem::path relative = std::filesystem::path(std::string(name)).concat(".png");
  if (!StaysInsideFolder(relative)) {
    error = "a sprite name must be a path inside the sprites folder";
    return nullptr;
  }
  return Sprite::Open(std::string(name), library.root() / "sprites" / relative, error);
}

}  // namespace engine
