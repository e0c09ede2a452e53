#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

// Callbacks added from code (a button's onClick, a field's onEndEdit). Invoking calls them in the
// order they were added; one that throws is logged and the rest still run.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& e : listeners) {
      try {
        e.listener(args...);
      } catch (const std::exception& ex) {
        Log::Error(std::string("interface callback failed: ") + ex.what());
      } catch (...) {
        Log::Error("interface callback failed");
      }
    }
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
