#pragma once
// A list of listeners that a widget calls (a button's onClick, a slider's onValueChanged).
// Listeners are removed by the id AddListener returned. Invoke calls the listeners present
// when it started, in the order they were added; one removed during the call is skipped and
// one added during the call waits for the next Invoke. A listener that throws is logged and
// the others still run.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/services/log.h"

namespace gridlot {

using ListenerId = uint64_t;

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId AddListener(Listener listener) {
    ListenerId id = nextId_++;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
    return id;
  }
  void RemoveListener(ListenerId id) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->id != id) continue;
      entries_[i]->live = false;
      entries_.erase(entries_.begin() + static_cast<long>(i));
      return;
    }
  }
  void RemoveAllListeners() {
    for (auto& entry : entries_) entry->live = false;
    entries_.clear();
  }
  size_t listenerCount() const { return entries_.size(); }

  void Invoke(Args... args) {
    auto snapshot = entries_;
    for (auto& entry : snapshot) {
      if (!entry->live) continue;
      try {
        entry->listener(args...);
      } catch (const std::exception& error) {
        Log::Error(std::string("a widget event listener threw: ") + error.what());
      }
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 1;
};

}  // namespace gridlot
