/*
 * Turns a text command into textured quads in output pixels. Draw parses the markup into lines of
 * runs, measures each run to lay the lines out around the box's centre, then draws outlines and
 * fills from that one layout. Measuring and drawing both go through Run, which renders a run on a
 * cache miss, so the layout pass usually leaves the fill textures ready.
 */
#include "app/lib/sdl_text_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/lib/rich_text.h"

namespace app {
namespace {

// The run cache starts dropping entries past 1024 runs or 64 MiB, whichever comes first.
constexpr std::size_t kMaxRuns = 1024;
constexpr std::size_t kMaxRunBytes = 64u << 20;
constexpr int kMaxPixels = 512;
const engine::Color kOutlineColor = engine::Color32{0x2b, 0x2b, 0x3a, 0xff}.ToColor();

// About 8% of the glyph size but at least one pixel: 50 gives 4, while 5 gives 0.4, which rounds
// to 0 and is raised to 1.
int OutlineWidth(int pixels) { return std::max(1, static_cast<int>(std::lround(pixels * 0.08f))); }

// Points into the parsed lines, which must outlive it and stay unchanged.
struct PlacedRun {
  const TextRun* run;
  engine::Vec2 topLeft;  // of the glyphs without outline, in the box's frame
};

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), fonts_(fontPath), runs_(kMaxRuns, kMaxRunBytes) {}

// The key is size, outline and text, such as 24:2:Hello; the numbers hold no colon, so colons in
// the text cannot make two keys clash. A later miss may evict the result, so use it before calling
// Run again.
const TextureCache::Entry* TextPainter::Run(const Face& face, const std::string& text) {
  const std::string key = std::to_string(face.pixels) + ":" + std::to_string(face.outline) + ":" + text;
  if (const auto* cached = runs_.Find(key)) return cached;
  TextureCache::Entry entry;
  if (SurfacePtr surface{TTF_RenderUTF8_Blended(face.font, text.c_str(), SDL_Color{255, 255, 255, 255})}) {
    entry.width = surface->w;
    entry.height = surface->h;
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);  // for turned labels
    }
  } else {
    // Nothing to draw (blank text), but it still takes up room.
    TTF_SizeUTF8(face.font, text.c_str(), &entry.width, &entry.height);
  }
  return runs_.Insert(key, std::move(entry));
}

void TextPainter::DrawRun(const Face& face, const QuadFrame& frame, engine::Vec2 topLeft, const std::string& text,
                          engine::Color color) {
  const TextureCache::Entry* entry = Run(face, text);
  // Written as a negated comparison so that a NaN alpha draws nothing either.
  if (!entry->texture || !(color.a > 0)) return;
  // An outlined run is larger by the outline on every side.
  const auto stroke = static_cast<float>(face.outline);
  // With an outline of 2, glyphs placed at (10, 20) get a quad starting at (8, 18), which keeps
  // them lined up with the fill.
  const LocalRect rect{topLeft.x - stroke, topLeft.y - stroke, static_cast<float>(entry->width),
                       static_cast<float>(entry->height)};
  mesh_.Clear();
  AddQuadShape(mesh_, frame, rect, FillShape(engine::DrawCommand::Fill::None, 1), ToSdlColor(color));
  SDL_RenderGeometry(renderer_, entry->texture.get(), mesh_.vertices.data(), static_cast<int>(mesh_.vertices.size()),
                     mesh_.indices.data(), static_cast<int>(mesh_.indices.size()));
}

void TextPainter::Draw(const engine::DrawCommand& command, const Letterbox& letterbox) {
  if (command.text.empty() || !std::isfinite(command.fontSize) || !std::isfinite(command.x) ||
      !std::isfinite(command.y) || !std::isfinite(command.w) || !std::isfinite(command.rotation))
    return;
  Face fill;
  fill.pixels = std::min(kMaxPixels, static_cast<int>(std::lround(command.fontSize * letterbox.scale)));
  fill.font = fonts_.Get(fill.pixels, 0);
  if (!fill.font) return;

  const std::vector<TextLine> lines = ParseRichText(command.text, command.color);
  const float boxWidth = command.w * letterbox.scale;
  const auto lineSkip = static_cast<float>(TTF_FontLineSkip(fill.font));
  // Three lines with a skip of 30 get their tops at -45, -15 and 15 around the centre.
  float top = std::round(-lineSkip * static_cast<float>(lines.size()) * 0.5f);

  std::vector<PlacedRun> placed;
  for (const TextLine& line : lines) {
    const std::size_t first = placed.size();
    float width = 0;
    for (const TextRun& run : line) {
      // For now x counts from the start of the line; the shift is known only once the whole line
      // is measured.
      placed.push_back({&run, {width, top}});
      width += static_cast<float>(Run(fill, run.text)->width);
    }
    // In a box 200 wide, a line of 80 starts at -100 for left, 20 for right and -40 for centre.
    const float x = std::round(command.align == engine::DrawCommand::Align::Left    ? -boxWidth * 0.5f
                               : command.align == engine::DrawCommand::Align::Right ? boxWidth * 0.5f - width
                                                                                    : -width * 0.5f);
    for (std::size_t i = first; i < placed.size(); ++i) placed[i].topLeft.x += x;
    top += lineSkip;
  }

  const engine::Vec2 center = letterbox.ToOutput({command.x, command.y});
  // A centre on whole pixels keeps unturned glyphs from being blurred by linear scaling.
  const QuadFrame frame({std::round(center.x), std::round(center.y)}, command.rotation);
  Face outline = fill;
  outline.outline = OutlineWidth(fill.pixels);
  // A null font, whether no outline was asked for or none could be loaded, only skips the outline
  // pass.
  outline.font = command.outline ? fonts_.Get(outline.pixels, outline.outline) : nullptr;
  // Every outline goes under every fill, so a run's outline never covers its neighbour's glyphs.
  if (outline.font) {
    for (const PlacedRun& piece : placed) {
      engine::Color color = kOutlineColor;
      // The outline fades along with its text.
      color.a *= piece.run->color.a;
      DrawRun(outline, frame, piece.topLeft, piece.run->text, color);
    }
  }
  for (const PlacedRun& piece : placed) DrawRun(fill, frame, piece.topLeft, piece.run->text, piece.run->color);
}

}  // namespace app
