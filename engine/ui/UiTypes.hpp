#pragma once
// Registration of the overlay layer with the scene loader and the asset library.
namespace engine {

class AssetLibrary;

// Canvas, RectTransform, Panel, Text, Image, Button, InputField, WorldLabel, StackLayout.
void RegisterUiTypes();
// Sprites: "name" is <assets root>/sprites/name.png.
void RegisterUiAssets(AssetLibrary& assets);

}  // namespace engine
