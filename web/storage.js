"use strict";
// The game's data folder in the browser: its files are kept in localStorage, one item per file
// ("juiceyard:" + the file's path, its UTF-8 text as the item's text), written by the game as it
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
    const encoder = new TextEncoder();
    for (const key of items) {
      if (!key || !key.startsWith(this.prefix)) continue;
      const path = key.slice(this.prefix.length);
      // Only plain files directly inside the data folder; anything else is not ours to write.
      const name = path.slice(this.folder.length + 1);
      if (!path.startsWith(this.folder + "/") || name.length === 0 || name.includes("/") || name === "..") continue;
      FS.writeFile(path, encoder.encode(localStorage.getItem(key) || ""));
    }
  },

  // Keeps a file's bytes under its path: "" when kept, else why not (the item is then unchanged).
  keep(path, bytes) {
    let text;
    try {
      text = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(bytes);
    } catch (error) {
      return "it is not UTF-8 text";
    }
    try {
      localStorage.setItem(this.prefix + path, text);
      return "";
    } catch (error) {
      return "the browser's storage refused it (" + (error && error.name ? error.name : error) + "; full or turned off?)";
    }
  },

  // Forgets a file that is gone: "" when done, else why not.
  forget(path) {
    try {
      localStorage.removeItem(this.prefix + path);
      return "";
    } catch (error) {
      return "the browser's storage refused it (" + (error && error.name ? error.name : error) + ")";
    }
  },
};
