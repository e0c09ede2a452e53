/*
 * Writes a display list as JSON by appending straight to one string. Each command becomes an array
 * that starts with a number for its kind, and its fields are told apart by position alone, so
 * their order here is part of the format. The helpers differ in who writes the comma: Numbers puts
 * one before each value, the others leave it to the caller.
 */
#include "app/lib/display_list_text.h"

#include <cmath>
#include <cstdio>

#include "app/lib/rich_text.h"

namespace app {
namespace {

using Kind = engine::DrawCommand::Kind;

// JSON has no notation for NaN or infinity, so such a value becomes 0.
void Number(std::string& out, float value, const char* format = "%.2f") {
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, format, std::isfinite(value) ? value : 0.f);
  out.append(buffer, static_cast<std::size_t>(length));
}

void Numbers(std::string& out, std::initializer_list<float> values) {
  for (float value : values) {
    out += ',';
    Number(out, value);
  }
}

// Three decimals keep neighbouring 8-bit levels apart: 127/255 and 128/255 give 0.498 and 0.502,
// but would both be 0.50 with two.
void ColorText(std::string& out, engine::Color color) {
  out += '[';
  Number(out, color.r, "%.3f");
  out += ',';
  Number(out, color.g, "%.3f");
  out += ',';
  Number(out, color.b, "%.3f");
  out += ',';
  Number(out, color.a, "%.3f");
  out += ']';
}

void QuotedText(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass for a control
    // character; as unsigned it is copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void Lines(std::string& out, const engine::DrawCommand& command) {
  out += '[';
  bool firstLine = true;
  for (const TextLine& line : ParseRichText(command.text, command.color)) {
    if (!firstLine) out += ',';
    firstLine = false;
    out += '[';
    bool firstRun = true;
    for (const TextRun& run : line) {
      if (!firstRun) out += ',';
      firstRun = false;
      out += '[';
      QuotedText(out, run.text);
      out += ',';
      ColorText(out, run.color);
      out += ']';
    }
    out += ']';
  }
  out += ']';
}

}  // namespace

void WriteDisplayListText(const engine::DisplayList& list, std::string& out) {
  out.clear();
  out += "{\"w\":" + std::to_string(list.width) + ",\"h\":" + std::to_string(list.height) + ",\"clear\":";
  ColorText(out, list.clear);
  out += ",\"commands\":[";
  bool first = true;
  for (const engine::DrawCommand& c : list.commands) {
    if (!first) out += ',';
    first = false;
    switch (c.kind) {
      case Kind::Sprite:
        // The tag brings its own comma because QuotedText writes none; the other kinds go on with
        // Numbers, which does.
        out += "[0,";
        QuotedText(out, c.sprite);
        Numbers(out, {c.x, c.y, c.w, c.h, c.rotation});
        out += ',';
        ColorText(out, c.color);
        out += c.flipX ? ",1," : ",0,";
        out += std::to_string(static_cast<int>(c.fill));
        Numbers(out, {c.fillAmount});
        out += ']';
        break;
      case Kind::Rect:
        out += "[1";
        Numbers(out, {c.x, c.y, c.w, c.h, c.rotation});
        out += ',';
        ColorText(out, c.color);
        out += ',' + std::to_string(static_cast<int>(c.fill));
        Numbers(out, {c.fillAmount});
        out += ']';
        break;
      case Kind::Text:
        out += "[2";
        // A text entry carries a width and a font size but no height, so c.h is left out.
        Numbers(out, {c.x, c.y, c.w, c.rotation, c.fontSize});
        out += ',' + std::to_string(static_cast<int>(c.align)) + (c.outline ? ",1," : ",0,");
        Lines(out, c);
        out += ']';
        break;
      case Kind::Polyline:
        out += "[3";
        Numbers(out, {c.thickness});
        out += ',';
        ColorText(out, c.color);
        out += ",[";
        for (std::size_t i = 0; i < c.points.size(); ++i) {
          if (i) out += ',';
          Number(out, c.points[i].x);
          out += ',';
          Number(out, c.points[i].y);
        }
        out += "]]";
        break;
    }
  }
  out += "]}";
}

}  // namespace app
