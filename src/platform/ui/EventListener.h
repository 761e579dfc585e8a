// EventListener — the callbacks of one event type on one object, called in
// the order they were added.  A callback added from a script is known by
// its function, so the same function removes it; host code removes by the
// number add returned.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/lua/Reference.h"

namespace ui {

class EventContext;

class EventListener : public std::enable_shared_from_this<EventListener> {
public:
    using Callback = std::function<void(EventContext&)>;

    explicit EventListener(std::string type) : type_(std::move(type)) {}

    const std::string& type() const noexcept { return type_; }
    // Adds `callback` (nothing for an empty one) and returns its number.
    // With a script function as `key`, a callback of that function already
    // there is replaced rather than added twice.
    std::uint64_t add(Callback callback, lua::Reference key = {});
    void remove(std::uint64_t number);
    void remove(const lua::Reference& key);
    // Only `callback` from now on.
    void set(Callback callback, lua::Reference key = {});
    void clear() { entries_.clear(); }
    bool isEmpty() const noexcept { return entries_.empty(); }

    // Each callback in turn; those added meanwhile wait for the next call,
    // those removed meanwhile are skipped.  One that fails is reported with
    // its traceback (lua::callGuarded) and the others still run.
    void call(EventContext& context);

private:
    struct Entry {
        std::uint64_t number;
        Callback callback;
        lua::Reference key;
    };

    std::string type_;
    std::vector<Entry> entries_;
    std::uint64_t next_ = 1;
};

}  // namespace ui
