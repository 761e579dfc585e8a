// Enumerator — a host sequence that a script walks one item at a time:
//
//   local e = transform:GetEnumerator()
//   while e:MoveNext() do print(e.Current.name) end
//
// It holds the items as they were when it was made.  Before the first
// MoveNext and after the last item, Current is nil.  Published as
// Engine.Enumerator (EngineCollections).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/lua/Value.h"

namespace KSFramework {

class Enumerator {
public:
    explicit Enumerator(std::vector<lua::Value> items) : items_(std::move(items)) {}

    // Steps to the next item; false once past the last.
    bool MoveNext() {
        if (next_ <= items_.size()) ++next_;
        return next_ <= items_.size();
    }
    lua::Value Current() const { return next_ >= 1 && next_ <= items_.size() ? items_[next_ - 1] : lua::Value(); }
    // Back to before the first item.
    void Reset() noexcept { next_ = 0; }

private:
    std::vector<lua::Value> items_;
    std::size_t next_ = 0;  // 1-based position of Current; 0 before the first
};

}  // namespace KSFramework
