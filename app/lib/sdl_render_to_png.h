#pragma once

#include <string>

#include "app/lib/sdl_canvas.h"
#include "engine/render/display_list.h"

namespace app {

// Draws the list at its logical size into a PNG without any display: a software renderer over a
// memory surface, so no video subsystem is started. On failure returns false and says why.
bool RenderToPng(const engine::DisplayList& list, const std::string& pngPath, const CanvasOptions& options,
                 std::string* error);
bool RenderToPng(const engine::DisplayList& list, const std::string& pngPath, const std::string& artDir,
                 std::string* error);

}  // namespace app
