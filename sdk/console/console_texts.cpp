/*
 * Turns the console's values into display text: numbers, ad slot titles, info blocks, timestamps,
 * log file names and masked secrets. No function keeps state between calls. Number formatting is
 * layered: Printf renders, DropTrailingZeros trims, and DecimalsNoLeadingZero takes the zero
 * before the point off that result, so a change in a lower step also shows in slot titles and
 * timer lines.
 */
#include "sdk/console/console_texts.h"

#include <cmath>
#include <cstdio>

namespace Plumkin::ConsoleTexts {
namespace {

// In UTF-8 the bytes of the form 10xxxxxx continue a character, so skipping them counts code
// points.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string Printf(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Text without a point is left alone, so "100" would keep its zeros. "-0.00" shrinks to "-0.",
// then "-0", and ends as "0".
std::string DropTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

std::string ShortText(std::string_view text) {
  std::string line = FirstLine(text);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (IsContinuationByte(line[i])) continue;
    // The post-increment makes this true at the start of the 101st character, so a line of exactly
    // 100 comes back whole. With 101 ASCII letters, i is 100 here and the first 100 bytes are
    // kept.
    if (characters++ == SHORT_TEXT_LIMIT) return line.substr(0, i) + "...";
  }
  return line;
}

std::string UpToTwoDecimals(double value) { return DropTrailingZeros(Printf("%.2f", value)); }

std::string TwoDecimals(double value) {
  // A small negative such as -0.001 rounds to "-0.00", whose sign is dropped.
  std::string text = Printf("%.2f", value);
  return text == "-0.00" ? "0.00" : text;
}

// Zero stays "0", as it has no point left after trimming; -0.5 becomes "-.5".
std::string DecimalsNoLeadingZero(double value) {
  std::string text = UpToTwoDecimals(value);
  if (text.starts_with("0.")) return text.substr(1);
  if (text.starts_with("-0.")) return "-" + text.substr(2);
  return text;
}

std::string GeneralNumber(double value) {
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (std::isnan(value)) return "NaN";
  return Printf("%.15g", value);
}

// A negative max_attempts means no limit, and a negative attempt counts as none used. With
// max_attempts 3, attempt 1 and a preload_timeout of 2.5, an empty slot reads 2 loads left and
// next load 2.5s; at attempt 3 it reads 0 and "next session". A loading or loaded slot shows
// "0.00s".
std::string SlotTitle(const SlotFacts& slot) {
  const bool unlimited = slot.max_attempts < 0;
  const std::int32_t left = slot.attempt < 0 ? slot.max_attempts : slot.max_attempts - slot.attempt;
  std::string next;
  if (SlotLookOf(slot.state) != SlotLook::Empty) {
    next = "0.00s";
  } else if (unlimited || slot.max_attempts - slot.attempt > 0) {
    next = UpToTwoDecimals(slot.preload_timeout) + "s";
  } else {
    next = "next session";
  }
  return slot.service_title + ", type: " + slot.type +
         ", max load attempts: " + (unlimited ? "unlimited" : std::to_string(slot.max_attempts)) +
         ", loads left: " + (unlimited ? "unlimited" : std::to_string(left)) + ", next load: " + next + ".";
}

SlotLook SlotLookOf(std::int32_t slotState) {
  switch (slotState) {
    case 1:
      return SlotLook::Loading;
    case 2:
      return SlotLook::Loaded;
    default:
      return SlotLook::Empty;
  }
}

const char* SlotButtonLabel(SlotLook look) {
  switch (look) {
    case SlotLook::Loaded:
      return "Loaded";
    case SlotLook::Loading:
      return "Loading";
    case SlotLook::Empty:
      break;
  }
  return "Empty";
}

std::string LastAdInfo(const std::string& network, const std::string& type, bool reward) {
  return "Last completed ad info:\nAd network: " + network + "\nAd type: " + type + "\nReward given: " + Bool(reward) +
         "\n";
}

std::string GameInfo(const std::string& appId, const std::string& sceneName, float frameTime) {
  // Single precision, as the frame time is: 1 / (1/60 s) reads "60".
  const float fps = 1.0f / frameTime;
  // A frame time of 0 gives an infinite rate, which GeneralNumber spells out.
  if (!std::isfinite(fps)) return "Game ID: " + appId + "\nScene ID: " + sceneName + "\nFPS: " + GeneralNumber(fps);
  return "Game ID: " + appId + "\nScene ID: " + sceneName + "\nFPS: " + Printf("%.7g", fps);
}

std::string ConsentInfo(bool ageOverLimit, bool consent) {
  return std::string("Age over kids protection limit: ") + Bool(ageOverLimit) +
         "\nConsent to collect data: " + Bool(consent);
}

std::string TimerLine(const std::string& caption, double seconds) {
  // The negated test sends NaN here too. A value such as 0.004 passes it and is shown as "0".
  if (!(seconds > 0)) return caption + "Ready To Show";
  std::string value = DecimalsNoLeadingZero(seconds);
  return caption + (value.empty() ? "0" : value);
}

std::string Timestamp(std::time_t seconds, int milliseconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[48];
  // std::tm counts years from 1900 and months from 0.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
  return buffer;
}

std::string LogFileName(const std::string& appId, std::time_t now, bool sdkLogs) {
  std::string safeId;
  // Works byte by byte, so "a/b" becomes "a_b" and a character of several bytes becomes as many
  // underscores.
  for (char c : appId) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    safeId.push_back(plain ? c : '_');
  }
  // Dots are fine inside a name, but never as a whole path step.
  for (std::size_t at = safeId.find(".."); at != std::string::npos; at = safeId.find("..")) safeId.replace(at, 2, "__");
  std::tm local{};
  localtime_r(&now, &local);
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour, local.tm_min);
  return "_" + safeId + "_" + clock + (sdkLogs ? "_sdk_logs" : "_logs") + ".txt";
}

// Lengths are in bytes. Nine is the shortest that shows a tail: "abcdefghi" reads "set (...fghi)".
std::string MaskSecret(std::string_view value) {
  if (value.empty()) return "not set";
  if (value.size() <= 8) return "set";
  return "set (..." + std::string(value.substr(value.size() - 4)) + ")";
}

}  // namespace Plumkin::ConsoleTexts
