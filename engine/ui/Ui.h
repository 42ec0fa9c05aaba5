#pragma once

// The UI canvas: canvases (screen space, scaled from a reference resolution, or world
// space), rectangle transforms, images, text labels, canvas groups, sliders, pointer
// events and the safe area.
//
//   runtime.AddService<Engine::CanvasService>();
//   auto& canvas = scene.CreateObject("Canvas");
//   canvas.AddComponent<Engine::Canvas>();
//   auto& panel = scene.CreateObject("Panel", &canvas.GetTransform());
//   panel.AddComponent<Engine::RectTransform>().SetSizeDelta({400, 200});
//   panel.AddComponent<Engine::CanvasImage>().SetColor({1, 0, 0});
//   // each drawn frame: service.BuildUi(layer, screenSize), then Renderer::Render

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasImage.h"
#include "engine/ui/CanvasService.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Engine {

class TypeRegistry;

// The component types of the UI canvas, so content can name them.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace Engine
