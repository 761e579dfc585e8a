// EventListener — adding, removing and calling in order.
#include "platform/ui/EventListener.h"

#include <algorithm>

#include "platform/lua/ScriptCallback.h"

namespace ui {

// Keeps numbered callbacks in insertion order and calls them from a snapshot of their numbers, so
// a callback may add, remove or clear entries while a call is under way. Numbers count up from 1,
// which leaves 0 free to say that an empty callback was not added.
std::uint64_t EventListener::add(Callback callback, lua::Reference key) {
    if (!callback) return 0;
    if (!key.empty()) remove(key);
    entries_.push_back({next_, std::move(callback), std::move(key)});
    return next_++;
}

void EventListener::remove(std::uint64_t number) {
    std::erase_if(entries_, [number](const Entry& entry) { return entry.number == number; });
}

void EventListener::remove(const lua::Reference& key) {
    // Entries added without a key never match here, so callbacks from host code survive a removal
    // by function.
    std::erase_if(entries_, [&key](const Entry& entry) {
        return !entry.key.empty() && entry.key.valid() && key.valid() && entry.key.sameValue(key);
    });
}

void EventListener::set(Callback callback, lua::Reference key) {
    clear();
    add(std::move(callback), std::move(key));
}

void EventListener::call(EventContext& context) {
    // Keep the listener alive, and call only what is still there.
    const std::shared_ptr<EventListener> keep = weak_from_this().lock();
    const std::uint64_t last = next_;
    const std::string what = "A UI \"" + type_ + "\" listener";
    std::vector<std::uint64_t> numbers;
    for (const Entry& entry : entries_) numbers.push_back(entry.number);
    for (const std::uint64_t number : numbers) {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [number](const Entry& entry) { return entry.number == number; });
        if (found == entries_.end() || number >= last) continue;
        // A copy, because the callback may remove its own entry or make entries_ grow, and either
        // would leave found dangling while it runs.
        const Callback callback = found->callback;
        lua::callGuarded(what, [&] { callback(context); });
    }
}

}  // namespace ui
