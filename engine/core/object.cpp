/*
 * Hands out increasing object ids and clears the shared liveness flag on destruction.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
int nextInstanceId = 1;
}

Object::Object() : alive_(std::make_shared<bool>(true)), instanceId_(nextInstanceId++) {}

Object::~Object() { *alive_ = false; }

int Object::NextInstanceId() { return nextInstanceId; }

}  // namespace engine
