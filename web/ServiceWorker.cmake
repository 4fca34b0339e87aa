# Writes the service worker (sw.js) of a built page folder: its build name is a hash over the
# page's files, so every new build gets a new worker and a cache of its own.
# cmake -DFOLDER=build/web/juiceyard -DTEMPLATE=web/sw.js -P web/ServiceWorker.cmake
cmake_minimum_required(VERSION 3.25)
set(files juiceyard.html juiceyard.js juiceyard.wasm juiceyard.data storage.js manifest.webmanifest
          juiceyard-192.png juiceyard-512.png juiceyard-maskable-512.png apple-touch-icon.png)
set(listing "")
set(entries "")
foreach(name IN LISTS files)
  if(NOT EXISTS "${FOLDER}/${name}")
    message(FATAL_ERROR "ServiceWorker.cmake: no ${name} in ${FOLDER}")
  endif()
  file(SHA256 "${FOLDER}/${name}" hash)
  string(APPEND listing "${name} ${hash}\n")
  list(APPEND entries "\n  \"${name}\": \"${hash}\"")
endforeach()
string(SHA256 build "${listing}")
string(SUBSTRING "${build}" 0 16 JY_BUILD)
list(JOIN entries "," JY_FILES)
set(JY_FILES "{${JY_FILES},\n}")
configure_file("${TEMPLATE}" "${FOLDER}/sw.js" @ONLY)
