/*
 * Holds a constant table of number and date conventions and hands out references into it. Lookup
 * goes by the language name the device reports, with the first row as the fallback. The rows have
 * static storage, so callers may keep a pointer to one, as the number parser does with the culture
 * it remembers.
 */
#include "sdk/core/culture_info.h"

#include <array>

#include "engine/platform/device_info.h"

namespace Plumkin {
namespace {

using Order = CultureInfo::DateOrder;

// Non-breaking space, used as the group separator by several cultures.
constexpr std::string_view kNbsp = "\xC2\xA0";

// Row order matters: the invariant culture must stay first, and callers walking the table take the
// first row that fits. Symbols are spelled as UTF-8 bytes, for example E2 82 AC for the euro sign.
// Adding a row means raising the array size too.
constexpr std::array<CultureInfo, 26> kCultures{{
    {"", "", ".", ",", "\xC2\xA4", Order::MonthDayYear, '/'},
    {"en-US", "English", ".", ",", "$", Order::MonthDayYear, '/'},
    {"en-GB", "English", ".", ",", "\xC2\xA3", Order::DayMonthYear, '/'},
    {"de-DE", "German", ",", ".", "\xE2\x82\xAC", Order::DayMonthYear, '.'},
    {"fr-FR", "French", ",", kNbsp, "\xE2\x82\xAC", Order::DayMonthYear, '/'},
    {"es-ES", "Spanish", ",", ".", "\xE2\x82\xAC", Order::DayMonthYear, '/'},
    {"it-IT", "Italian", ",", ".", "\xE2\x82\xAC", Order::DayMonthYear, '/'},
    {"pt-BR", "Portuguese", ",", ".", "R$", Order::DayMonthYear, '/'},
    {"nl-NL", "Dutch", ",", ".", "\xE2\x82\xAC", Order::DayMonthYear, '-'},
    {"ru-RU", "Russian", ",", kNbsp, "\xE2\x82\xBD", Order::DayMonthYear, '.'},
    {"pl-PL", "Polish", ",", kNbsp, "z\xC5\x82", Order::DayMonthYear, '.'},
    {"tr-TR", "Turkish", ",", ".", "\xE2\x82\xBA", Order::DayMonthYear, '.'},
    {"sv-SE", "Swedish", ",", kNbsp, "kr", Order::YearMonthDay, '-'},
    {"da-DK", "Danish", ",", ".", "kr.", Order::DayMonthYear, '-'},
    {"nb-NO", "Norwegian", ",", kNbsp, "kr", Order::DayMonthYear, '.'},
    {"fi-FI", "Finnish", ",", kNbsp, "\xE2\x82\xAC", Order::DayMonthYear, '.'},
    {"cs-CZ", "Czech", ",", kNbsp, "K\xC4\x8D", Order::DayMonthYear, '.'},
    {"hu-HU", "Hungarian", ",", kNbsp, "Ft", Order::YearMonthDay, '.'},
    {"el-GR", "Greek", ",", ".", "\xE2\x82\xAC", Order::DayMonthYear, '/'},
    {"uk-UA", "Ukrainian", ",", kNbsp, "\xE2\x82\xB4", Order::DayMonthYear, '.'},
    {"id-ID", "Indonesian", ",", ".", "Rp", Order::DayMonthYear, '/'},
    {"vi-VN", "Vietnamese", ",", ".", "\xE2\x82\xAB", Order::DayMonthYear, '/'},
    {"th-TH", "Thai", ".", ",", "\xE0\xB8\xBF", Order::DayMonthYear, '/'},
    {"ja-JP", "Japanese", ".", ",", "\xC2\xA5", Order::YearMonthDay, '/'},
    {"zh-CN", "Chinese", ".", ",", "\xC2\xA5", Order::YearMonthDay, '/'},
    {"ko-KR", "Korean", ".", ",", "\xE2\x82\xA9", Order::YearMonthDay, '-'},
}};

}  // namespace

const CultureInfo& CultureInfo::Invariant() { return kCultures[0]; }

// Asks the device on each call and caches nothing here. The first match wins, so "English" gives
// en-US, and en-GB is reached only through All().
const CultureInfo& CultureInfo::Current() {
  const std::string language = engine::DeviceInfo::Get().language;
  for (const CultureInfo& culture : kCultures) {
    // The match is exact, including letter case. The invariant row has no language and is returned
    // only by the fallback below.
    if (!culture.language.empty() && culture.language == language) return culture;
  }
  return Invariant();
}

std::span<const CultureInfo> CultureInfo::All() { return kCultures; }

}  // namespace Plumkin
