#pragma once

#include <span>
#include <string_view>

namespace Plumkin {

// The number and date conventions of one culture. Our own table, so that parsing never depends
// on the process locale. The device's culture follows its language (engine::DeviceInfo).
struct CultureInfo {
  enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

  std::string_view name;      // "de-DE"; "" for the invariant culture
  std::string_view language;  // the language's English name as the device reports it ("German")
  std::string_view decimal_separator;
  std::string_view group_separator;
  std::string_view currency_symbol;
  DateOrder date_order = DateOrder::MonthDayYear;
  char date_separator = '/';

  static const CultureInfo& Invariant();
  // The culture of the device's language; the invariant culture for a language not in the table.
  static const CultureInfo& Current();
  // Every culture known, in a fixed order (the invariant culture first).
  static std::span<const CultureInfo> All();
};

}  // namespace Plumkin
