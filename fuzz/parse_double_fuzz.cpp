// Feeds any bytes to the number reader. Nothing may crash, and a number it reads must come back
// unchanged from the text the store would write for it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "sdk/core/math_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Failed parses log a line each; only errors are worth the time here.
  static const bool quiet = (engine::Log::SetMinimumLevel(engine::LogLevel::Error), true);
  (void)quiet;
  Plumkin::MathUtils::Reset();  // the remembered culture must not carry over between inputs
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = Plumkin::MathUtils::ParseDouble(text, 0.5);
  (void)Plumkin::MathUtils::ParseFloat(text, 0.5f);
  if (!std::isnan(value)) {
    const double again = Plumkin::MathUtils::ParseDouble(Plumkin::MathUtils::FormatDouble(value), 0.25);
    if (again != value || std::signbit(again) != std::signbit(value)) std::abort();
  }
  return 0;
}
