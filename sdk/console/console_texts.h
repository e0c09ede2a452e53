#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace Plumkin {

// The texts the console writes, as plain functions of what they show.
namespace ConsoleTexts {

// Longest first line a collapsed log row shows, in characters.
inline constexpr std::size_t SHORT_TEXT_LIMIT = 100;

// The text's first line.
std::string FirstLine(std::string_view text);
// The first line, cut to SHORT_TEXT_LIMIT characters followed by "..." when longer. Characters
// are counted as code points, so a cut never splits one.
std::string ShortText(std::string_view text);

// "True" / "False".
inline const char* Bool(bool value) { return value ? "True" : "False"; }
// Up to two decimals, trailing zeros dropped: 2.5 -> "2.5", 3 -> "3".
std::string UpToTwoDecimals(double value);
// Always two decimals: "4.25".
std::string TwoDecimals(double value);
// Up to two decimals without a leading zero: 0.5 -> ".5", 12.25 -> "12.25".
std::string DecimalsNoLeadingZero(double value);
// The shortest form that reads back as the same number ("60", "59.88").
std::string GeneralNumber(double value);

// One ad slot's row title.
struct SlotFacts {
  std::string service_title;
  std::string type;
  std::int32_t max_attempts = -1;
  std::int32_t attempt = 0;
  std::int32_t state = 0;  // AdData::STATE_*
  double preload_timeout = 0;
};
std::string SlotTitle(const SlotFacts& slot);
// The slot row's button: its label and whether it is loaded, loading or empty.
enum class SlotLook { Empty, Loading, Loaded };
SlotLook SlotLookOf(std::int32_t slotState);
const char* SlotButtonLabel(SlotLook look);

std::string LastAdInfo(const std::string& network, const std::string& type, bool reward);
std::string GameInfo(const std::string& appId, const std::string& sceneName, float frameTime);
std::string ConsentInfo(bool ageOverLimit, bool consent);
// A stats line: caption + ".##" of the timer when above 0, else caption + "Ready To Show".
std::string TimerLine(const std::string& caption, double seconds);

// "yyyy-MM-dd HH:mm:ss.fff" in local time.
std::string Timestamp(std::time_t seconds, int milliseconds);
// "_" + app id + "_" + "HH:mm" + ("_sdk_logs" or "_logs") + ".txt". The app id comes from the
// configuration, so anything that could leave the folder (separators, "..") is replaced by "_".
std::string LogFileName(const std::string& appId, std::time_t now, bool sdkLogs);

// A secret on screen: "not set", or "set (...abcd)" with its last four characters. Short values
// would be shown almost whole that way, so up to eight characters only say "set".
std::string MaskSecret(std::string_view value);

}  // namespace ConsoleTexts

}  // namespace Plumkin
