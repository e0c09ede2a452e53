#pragma once
// Forwarding header while files still name the old place; remove once nothing includes it.
#include "tests/support/level_builder.h"
