#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/input/event_system.h"
#include "engine/render/display_list.h"

namespace engine {

class Camera;

// The interface as a whole, canvas by canvas in drawing order: world-space canvases, then overlay
// ones, each kind by sortingOrder and then hierarchy order; inside a canvas, parents before
// children and siblings in order, so later elements are drawn over earlier ones.

// Sizes and places every element (content fitters, rectangles, layout groups, scroll clamps).
void UpdateInterfaceLayout();
// Every raycast target under the point, top-most (last drawn) first. Elements under a canvas
// group that does not block raycasts, or outside an enclosing mask, are left out.
void RaycastInterface(Vec2 screenPoint, std::vector<RaycastResult>& out);
// Lays out, then appends a command for every shown picture and text, alpha multiplied by the
// enclosing canvas groups. World-space canvases are seen through `camera` (the main one unless
// given). The layout is made for the Screen's size; a list of another size gets it scaled.
void AppendInterfaceCommands(DisplayList& list);
void AppendInterfaceCommands(DisplayList& list, const Camera* camera);
// Makes every display list built from now on end with the interface (done once per program;
// a canvas waking up asks for it).
void DrawInterfaceWithDisplayList();

// Registers the interface library's component types with the component registry.
void RegisterUiComponents();

}  // namespace engine
