#pragma once

#include <memory>

#include "engine/platform/http_transport.h"

namespace engine {

// The real network: one worker thread runs every transfer through libcurl. Only http and https
// are allowed, also after a redirect. Destroying the transport stops the worker at once; transfers
// still running are dropped without calling their completions.
std::shared_ptr<HttpTransport> MakeCurlTransport();

}  // namespace engine
