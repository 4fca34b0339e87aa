#pragma once
// The render layer's part of start-up: its component types for scene loading, and loaders for
// its assets (procedural meshes by name, materials from materials.json, animation clips from
// animations/<Name>.json under the library's root).
namespace engine {

class AssetLibrary;

void RegisterRenderTypes();
void RegisterRenderAssets(AssetLibrary& assets);

}  // namespace engine
