#pragma once

#include <gtest/gtest.h>

#include "tests/support/level_builder.h"

namespace game::testing {

// A test over a tiny level built in code (see CodeLevel).
class WorkerLevel : public ::testing::Test, public CodeLevel {};

}  // namespace game::testing
