// Feeds any bytes to the configuration reader as a downloaded configuration and as the
// store-distribution file, and writes the XML summary of what was read. Nothing may crash or
// leak, and the escaped XML text never carries markup characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "sdk/core/app_config.h"
#include "sdk/core/app_config_data.h"
#include "sdk/core/app_config_xml.h"

namespace {

void CheckEscaped(std::string_view escaped) {
  for (char c : escaped) {
    if (c == '<' || c == '>' || c == '"' || c == '\'' || (static_cast<unsigned char>(c) < 0x20)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto config = Plumkin::AppConfigReader::ParseAppConfigData(text)) {
    if (config->info) {
      CheckEscaped(Plumkin::XmlWriter::Escape(config->info->production_app_id));
      CheckEscaped(Plumkin::XmlWriter::Escape(config->info->country));
    }
    if (config->settings && config->settings->ab_tests) {
      for (const Plumkin::AppConfigABTest& test : config->settings->ab_tests->tests) {
        for (const Plumkin::AppConfigABTestVariant& variant : test.variants) {
          CheckEscaped(Plumkin::XmlWriter::Escape(variant.parameters));
        }
      }
    }
  }
  Plumkin::AppConfig::GenerateAppConfigXML(text);
  Plumkin::AppConfigReader::ParseUDPData(text);
  CheckEscaped(Plumkin::XmlWriter::Escape(text));
  Plumkin::AppConfig::GetURLSubdomain(text);
  return 0;
}
