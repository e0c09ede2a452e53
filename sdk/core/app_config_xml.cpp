/*
 * Appends markup directly to one string while a stack of element names remembers what is still
 * open. StartElement pushes a name that EndElement later pops for the end tag, so elements nest
 * correctly. Text passes through Escape, which walks it one UTF-8 sequence at a time. Finish moves
 * the string out, so it belongs last.
 */
#include "sdk/core/app_config_xml.h"

#include <cstdint>

namespace Plumkin {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence starting at `i`, 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i, std::uint32_t& code_point) {
  // Plain char may be signed, which would make bytes from 0x80 up compare as negative.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  std::size_t length = 0;
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // C0 and C1 are left out because they could only start overlong forms, so the later check
    // needs just lengths 3 and 4.
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads every continuation byte unchecked.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not characters.
  if ((length == 3 && code_point < 0x800) || (length == 4 && (code_point < 0x10000 || code_point > 0x10FFFF)) ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return 0;
  }
  return length;
}

}  // namespace

void XmlWriter::Declaration() { out_ += "<?xml version=\"1.0\" encoding=\"utf-8\"?>"; }

void XmlWriter::StartElement(std::string_view name) {
  out_ += '<';
  out_ += name;
  out_ += '>';
  open_.emplace_back(name);
}

void XmlWriter::Text(std::string_view text) { out_ += Escape(text); }

void XmlWriter::EndElement() {
  // A surplus call writes nothing.
  if (open_.empty()) return;
  out_ += "</";
  out_ += open_.back();
  out_ += '>';
  open_.pop_back();
}

std::string XmlWriter::Finish() {
  while (!open_.empty()) EndElement();
  return std::move(out_);
}

std::string XmlWriter::Escape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t codePoint = 0;
    std::size_t length = Utf8SequenceLength(text, i, codePoint);
    if (length == 0) {
      escaped += kReplacement;
      // Skips one byte only, so a good character after a broken lead survives: E2 followed by "A"
      // gives U+FFFD and then "A".
      ++i;
      continue;
    }
    switch (codePoint) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      // A parser would turn a raw carriage return into a line feed; references keep these
      // characters as they were.
      case '\t': escaped += "&#9;"; break;
      case '\n': escaped += "&#10;"; break;
      case '\r': escaped += "&#13;"; break;
      default:
        if (codePoint < 0x20 || codePoint == 0xFFFE || codePoint == 0xFFFF) {
          escaped += kReplacement;
        } else {
          escaped.append(text.substr(i, length));
        }
    }
    i += length;
  }
  return escaped;
}

}  // namespace Plumkin
