#!/usr/bin/env bash
# Builds SDL2, Bullet, libogg and libvorbis for the browser from Debian's own source packages, into build/web/deps.
# Dear ImGui's sources are compiled by web/CMakeLists.txt itself. Safe to run again: a library
# already installed is left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
sources="$root/build/web-src"
deps="$root/build/web/deps"
jobs="$(nproc)"
mkdir -p "$sources" "$deps"

# The unpacked source folder of a Debian source package, fetched once.
source_folder() {
  local package="$1" pattern="$2"
  local folder
  folder="$(find "$sources" -maxdepth 1 -type d -name "$pattern" | sort | tail -n 1)"
  if [[ -z "$folder" ]]; then
    (cd "$sources" && apt-get source -qq "$package" >/dev/null)
    folder="$(find "$sources" -maxdepth 1 -type d -name "$pattern" | sort | tail -n 1)"
  fi
  [[ -n "$folder" ]] || { echo "web: no source of $package (is a deb-src line in the apt sources?)" >&2; exit 1; }
  echo "$folder"
}

sdl="$(source_folder libsdl2 'libsdl2-*')"
if [[ ! -f "$deps/sdl2/lib/libSDL2.a" ]]; then
  echo "web: building SDL2 from $(basename "$sdl")"
  emcmake cmake -S "$sdl" -B "$root/build/web/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >/dev/null
  cmake --build "$root/build/web/sdl2-build" -j "$jobs" >/dev/null
  cmake --install "$root/build/web/sdl2-build" >/dev/null
fi

bullet="$(source_folder bullet 'bullet-*')"
if [[ ! -f "$deps/bullet/lib/libBulletDynamics.a" ]]; then
  echo "web: building Bullet from $(basename "$bullet")"
  # Single precision, as the desktop build links it; only the three libraries the engine uses.
  emcmake cmake -S "$bullet" -B "$root/build/web/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/bullet" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF >/dev/null
  cmake --build "$root/build/web/bullet-build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$deps/bullet/lib" "$deps/bullet/include"
  find "$root/build/web/bullet-build" -name 'lib*.a' -exec cp {} "$deps/bullet/lib/" \;
  (cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$deps/bullet/include/" \;)
fi

# libogg and libvorbis through their own configure scripts (their CMake files cannot size types
# under emscripten); --host marks the build as a cross build, so configure runs nothing it builds.
autotools_configure() {
  local source="$1" name="$2"
  shift 2
  rm -rf "$root/build/web/$name-build"
  mkdir -p "$root/build/web/$name-build"
  (cd "$root/build/web/$name-build" &&
    emconfigure "$source/configure" --host=wasm32 --prefix="$deps/$name" --disable-shared --enable-static "$@" >/dev/null)
}

ogg="$(source_folder libogg 'libogg-*')"
if [[ ! -f "$deps/ogg/lib/libogg.a" ]]; then
  echo "web: building libogg from $(basename "$ogg")"
  autotools_configure "$ogg" ogg
  (cd "$root/build/web/ogg-build" && emmake make -j "$jobs" >/dev/null && make install >/dev/null)
fi

# The music's decoder, libvorbisfile, as the desktop links it from Debian's package.
vorbis="$(source_folder libvorbis 'libvorbis-*')"
if [[ ! -f "$deps/vorbis/lib/libvorbisfile.a" ]]; then
  echo "web: building libvorbis from $(basename "$vorbis")"
  autotools_configure "$vorbis" vorbis --disable-oggtest --disable-docs --disable-examples \
    OGG_CFLAGS="-I$deps/ogg/include" OGG_LIBS="-L$deps/ogg/lib -logg"
  # Only the libraries and their headers: the test programs would need node modules to link.
  (cd "$root/build/web/vorbis-build" && emmake make -C lib -j "$jobs" libvorbis.la libvorbisfile.la >/dev/null &&
    make -C lib install-libLTLIBRARIES >/dev/null && make -C include install >/dev/null)
fi

imgui="$(source_folder imgui 'imgui-*')"
echo "$imgui" > "$deps/imgui-source"
