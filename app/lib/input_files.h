#pragma once

#include <string>

#include "engine/serial/scene_model.h"

namespace app {

// Files named on the command line (scripts, level cases, expected results) are read like data
// files: regular files only, up to the same size, so that a pipe or a device cannot block the
// program or fill its memory. Errors read "<path>: cannot read <what>: <reason>".
bool ReadInputFile(const std::string& path, std::string& text, std::string* error, const char* what = "the file");
// Reads and parses a JSON file, with the nesting bound and line/column messages of scene files.
bool ReadInputJson(const std::string& path, engine::Json& out, std::string* error, const char* what = "the file");

// JSON text for output: bytes that are not UTF-8 (an object name given on the command line, say)
// are written as U+FFFD rather than failing the whole write.
std::string JsonOutput(const engine::Json& value, int indent = -1);

}  // namespace app
