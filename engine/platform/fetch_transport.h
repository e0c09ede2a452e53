#pragma once

#include <memory>

#include "engine/platform/http_transport.h"

namespace engine {

// The browser's network, for the web build: every request goes through the page's fetch and
// completes on the main thread between frames. Only http and https addresses are sent.
// Destroying the transport drops the completions of requests still running.
std::shared_ptr<HttpTransport> MakeFetchTransport();

}  // namespace engine
