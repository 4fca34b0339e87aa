"use strict";
// The game's data folder in the browser: its files are kept in localStorage, one item per file
// ("juiceyard:" + the file's path, its bytes as char codes 0-255), written by the game as it
// saves (engine/platform/BrowserStorage.cpp) and put back here before the game starts.
const JuiceYardStorage = {
  folder: "/data",
  prefix: "juiceyard:",

  // Writes every kept file of the data folder into the in-memory file system.
  restore(FS) {
    FS.mkdirTree(this.folder);
    let items = [];
    try {
      for (let i = 0; i < localStorage.length; ++i) items.push(localStorage.key(i));
    } catch (error) {
      console.warn("juiceyard: the browser's storage is not available (" + error + "); progress lasts until the page closes");
      return;
    }
    for (const key of items) {
      if (!key || !key.startsWith(this.prefix)) continue;
      const path = key.slice(this.prefix.length);
      // Only plain files directly inside the data folder; anything else is not ours to write.
      const name = path.slice(this.folder.length + 1);
      if (!path.startsWith(this.folder + "/") || name.length === 0 || name.includes("/") || name === "..") continue;
      const text = localStorage.getItem(key) || "";
      const bytes = new Uint8Array(text.length);
      for (let at = 0; at < text.length; ++at) bytes[at] = text.charCodeAt(at) & 0xff;
      FS.writeFile(path, bytes);
    }
  },
};
