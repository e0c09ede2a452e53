#pragma once
// Forwarding header while files still name the old place; remove once nothing includes it.
#include "game/core/resource_types.h"
