// A local configuration and collection server for SDK development: serves a configuration file
// to the SDK and prints every analytics, event-log and tracker hit it receives, one line each.
// See docs/sdk-dev-server.md.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Filled by ParseOptions and then only read, by main and by the request handler. The sandbox
// values stay text because ReadConfig pastes them into the configuration as they are.
struct Options {
  std::string host = "127.0.0.1";
  int port = 8765;
  std::filesystem::path config;
  // 200 means "serve the file"; any other code replaces the file's content with a refusal.
  int config_status = 200;
  // How the desktop sandbox ad network of the served configuration behaves.
  std::string sandbox_show = "card";
  std::string sandbox_fill = "100";
  std::string sandbox_delay = "2";
};

// RB_DATA_DIR in the environment wins over the folder compiled in; without either, "data" is taken
// relative to the working directory.
std::filesystem::path DefaultConfig() {
  const char* dataDir = std::getenv("RB_DATA_DIR");
#ifdef RB_SOURCE_DATA_DIR
  std::filesystem::path data = dataDir ? dataDir : RB_SOURCE_DATA_DIR;
#else
  std::filesystem::path data = dataDir ? dataDir : "data";
#endif
  return data / "config" / "dev_server_config.json";
}

void Usage(std::ostream& out) {
  out << "usage: sdk_dev_server [--host ADDRESS] [--port N] [--config FILE] [--config-status CODE]\n"
         "                      [--sandbox-show card|fail|silent] [--sandbox-fill PERCENT] [--sandbox-delay SECONDS]\n"
         "  Serves FILE (default: data/config/dev_server_config.json, with ${SERVER} replaced by this\n"
         "  server's address) for every GET under /config/ and prints every other GET as one line.\n"
         "  --config-status answers configuration requests with CODE instead (try 500 or 404).\n"
         "  --sandbox-show, --sandbox-fill and --sandbox-delay fill ${SANDBOX_SHOW}, ${SANDBOX_FILL} and\n"
         "  ${SANDBOX_DELAY}: the sandbox ad network shows its card (default), fails every show, or goes\n"
         "  silent; it fills PERCENT of its loads (default 100), each after SECONDS (default 2).\n";
}

// Accepts the text only if stoi consumed all of it: "80x" stops at 2 of 3 characters and is
// refused. Text without a number and overflow both throw, and end as false with `out` untouched.
bool ParseInt(const std::string& text, int& out) {
  try {
    std::size_t used = 0;
    int value = std::stoi(text, &used);
    if (used != text.size()) return false;
    out = value;
    return true;
  } catch (...) {
    return false;
  }
}

// On false the reason has already been printed; main adds the usage text and exits with 2. When a
// flag is repeated, the last value wins.
bool ParseOptions(int argc, char** argv, Options& options) {
  options.config = DefaultConfig();
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    // Tested before the value check below, since help is the one flag that takes no value.
    if (flag == "--help" || flag == "-h") {
      Usage(std::cout);
      std::exit(0);
    }
    if (i + 1 >= argc) {
      std::cerr << "sdk_dev_server: " << flag << " needs a value\n";
      return false;
    }
    std::string value = argv[++i];
    bool ok = true;
    if (flag == "--host") {
      options.host = value;
    } else if (flag == "--port") {
      // ParseInt stores the number before the range is tested, so an out-of-range port does reach
      // `options`; the false result then ends the program before it is used.
      ok = ParseInt(value, options.port) && options.port > 0 && options.port < 65536;
    } else if (flag == "--config") {
      options.config = value;
    } else if (flag == "--sandbox-show") {
      ok = value == "card" || value == "fail" || value == "silent";
      options.sandbox_show = value;
    } else if (flag == "--sandbox-fill") {
      // Parsed only to check the range; the text itself is what gets kept.
      int fill = 0;
      ok = ParseInt(value, fill) && fill >= 0 && fill <= 100;
      options.sandbox_fill = value;
    } else if (flag == "--sandbox-delay") {
      int delay = 0;
      ok = ParseInt(value, delay) && delay >= 0 && delay <= 60;
      options.sandbox_delay = value;
    } else if (flag == "--config-status") {
      ok = ParseInt(value, options.config_status) && options.config_status >= 100 && options.config_status < 600;
    } else {
      std::cerr << "sdk_dev_server: unknown option " << flag << "\n";
      return false;
    }
    if (!ok) {
      std::cerr << "sdk_dev_server: bad value for " << flag << ": " << value << "\n";
      return false;
    }
  }
  return true;
}

// -1 marks a character that is not a hex digit, which PercentDecode uses to recognise a broken
// escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" becomes 4 * 16 + 1 = 65, the letter A, and '+' becomes a space as in form encoding. An
// incomplete or malformed escape is copied unchanged: "100%" stays "100%".
std::string PercentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else if (text[i] == '+') {
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

// Printable on one terminal line: control characters (a decoded line feed, an escape sequence)
// are shown as \xNN so that a hit can never forge or hide log lines.
std::string OneLine(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative and
    // count as control characters.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// The query's pairs in the order they were sent, decoded.
std::string DescribeQuery(std::string_view target) {
  std::size_t question = target.find('?');
  if (question == std::string_view::npos) return {};
  std::string_view query = target.substr(question + 1);
  std::string out;
  // The query is split before decoding, so an encoded & or = stays inside its value.
  // "a=1&b=x%20y&c" prints as a=1 b="x y" c="": values that are empty or hold a space are quoted
  // to keep the pairs apart.
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    std::size_t equals = pair.find('=');
    std::string key = PercentDecode(pair.substr(0, equals));
    std::string value = equals == std::string_view::npos ? std::string() : PercentDecode(pair.substr(equals + 1));
    if (!out.empty()) out += ' ';
    bool quote = value.empty() || value.find(' ') != std::string::npos;
    out += OneLine(key) + "=" + (quote ? "\"" + OneLine(value) + "\"" : OneLine(value));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

// Only configuration is matched by prefix; the other kinds need the exact path, so "/collect/x" is
// "other". The label also steers the handler, which serves the file for "config" alone.
std::string KindOf(const std::string& path) {
  if (path.rfind("/config/", 0) == 0) return "config";
  if (path == "/collect") return "analytics";
  if (path == "/tallybird") return "event-log";
  if (path == "/ads") return "ad-tracker";
  if (path == "/v3/insert/temp_event") return "error-report";
  return "other";
}

std::string TimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // The reentrant form, because request handlers run on the server's worker threads and localtime
  // shares one buffer.
  localtime_r(&now, &local);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
  return buffer;
}

std::mutex g_output_mutex;

// The lock keeps lines from parallel requests whole, and endl flushes so that each hit shows at
// once even through a pipe.
void Print(const std::string& line) {
  std::lock_guard lock(g_output_mutex);
  std::cout << line << std::endl;
}

void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
    text.replace(at, placeholder.size(), value);
    // Continues behind the inserted value, so a value containing its own placeholder cannot loop
    // forever.
    at += value.size();
  }
}

// Called for each configuration request, so edits to the file take effect without a restart. `ok`
// tells a file that could not be opened from an empty one, as both return empty text.
std::string ReadConfig(const Options& options, const std::string& server_address, bool& ok) {
  std::ifstream in(options.config, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  ReplaceAll(text, "${SERVER}", server_address);
  ReplaceAll(text, "${SANDBOX_SHOW}", options.sandbox_show);
  ReplaceAll(text, "${SANDBOX_FILL}", options.sandbox_fill);
  ReplaceAll(text, "${SANDBOX_DELAY}", options.sandbox_delay);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    Usage(std::cerr);
    return 2;
  }

  // Ctrl-C and termination are taken by one thread that stops the server cleanly.
  // A shell may start a background job with SIGINT ignored; ignored signals never reach sigwait.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Must come before any thread is started: new threads inherit the mask, which leaves these
  // signals to the stopper's sigwait.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  httplib::Server server;
  const std::string address = "http://" + options.host + ":" + std::to_string(options.port);

  // The pattern matches every path, so unknown ones are logged too. The captured locals live in
  // main, which outlasts the serving.
  server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string kind = KindOf(req.path);
    std::string line = TimeOfDay() + " " + kind + " " + OneLine(req.path);
    if (kind == "config") {
      bool ok = false;
      std::string config = ReadConfig(options, address, ok);
      // An unreadable file is reported first: even with --config-status 404 the answer is then
      // 500.
      if (!ok) {
        res.status = 500;
        res.set_content("no configuration file", "text/plain");
        line += " -> 500 (cannot read " + options.config.string() + ")";
      } else if (options.config_status != 200) {
        res.status = options.config_status;
        res.set_content("configuration refused by --config-status", "text/plain");
        line += " -> " + std::to_string(options.config_status);
      } else {
        res.set_content(config, "application/json");
        line += " -> " + std::to_string(config.size()) + " bytes";
      }
      // `target` is still encoded, as DescribeQuery expects; `path` has already been decoded.
      std::string query = DescribeQuery(req.target);
      if (!query.empty()) line += "  " + query;
    } else {
      std::string query = DescribeQuery(req.target);
      if (!query.empty()) line += "  " + query;
      // An empty body with the default success status, so the sender sees its hit accepted.
      res.set_content("", "text/plain");
    }
    Print(line);
  });

  // Binding comes before the stopper thread and the greeting: a taken port can simply return, with
  // no thread to join and no false "listening" line.
  if (!server.bind_to_port(options.host, options.port)) {
    std::cerr << "sdk_dev_server: cannot listen on " << address << "\n";
    return 1;
  }
  std::atomic<bool> signalled{false};
  std::thread stopper([&server, &signalled, stop_signals] {
    int received = 0;
    sigwait(&stop_signals, &received);
    // Set before the stop, so that once listening ends main can tell a signal from the server's
    // own failure.
    signalled = true;
    server.stop();
  });

  Print("sdk_dev_server listening on " + address + ", serving " + options.config.string());
  Print("point the SDK at it with:");
  Print("  export RB_SDK_CONFIG_URL_1=" + address + "/config/");
  Print("  export RB_SDK_CONFIG_URL_2=" + address + "/config/");
  Print("  export RB_SDK_GA_ENDPOINT=" + address + "/collect");
  server.listen_after_bind();

  // listen_after_bind also returns on its own failure; wake the stopper then.
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  // The stopper holds references to `server` and `signalled`, so it has to finish before main's
  // locals are destroyed.
  stopper.join();
  Print("sdk_dev_server stopped");
  return 0;
}
