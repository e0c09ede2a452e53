/*
 * Keeps one process-wide text and mirrors each Set to the backend if it has a setter. Get asks the
 * backend first and falls back to the stored text.
 */
#include "engine/platform/clipboard.h"

#include <utility>

namespace engine {
namespace {

struct ClipboardState {
  std::string text;
  Clipboard::Backend backend;
};

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

}  // namespace

void Clipboard::Set(const std::string& text) {
  ClipboardState& state = State();
  state.text = text;
  if (state.backend.set) state.backend.set(text);
}

std::string Clipboard::Get() {
  ClipboardState& state = State();
  if (state.backend.get) {
    // An empty string from the backend is still an answer; only nullopt falls through.
    if (std::optional<std::string> text = state.backend.get()) return *text;
  }
  return state.text;
}

void Clipboard::SetBackend(Backend backend) { State().backend = std::move(backend); }

void Clipboard::Reset() { State() = ClipboardState{}; }

}  // namespace engine
