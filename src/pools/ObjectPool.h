// ObjectPool — a last-in-first-out pool of elements with optional callbacks
// on handing out and on taking back.  An element is anything held by
// reference and compared by identity: a shared_ptr in host code, any
// script value (lua::Value) for scripts.
//
// The pool never creates elements: Get on an empty pool throws, and whoever
// fills it keeps countAll up to date (countActive is derived from it).
// Releasing the element that is already on top is reported on the engine
// console and the element is pushed again all the same.  Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/Console.h"

namespace KSFramework {

template <class E>
class ObjectPool {
public:
    using Element = E;
    using Action = std::function<void(const Element&)>;

    // Either callback may be empty.
    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    std::int32_t countAll() const noexcept { return m_CountAll; }
    void setCountAll(std::int32_t count) noexcept { m_CountAll = count; }
    std::int32_t countActive() const noexcept { return countAll() - countInactive(); }
    std::int32_t countInactive() const noexcept { return static_cast<std::int32_t>(m_Stack.size()); }

    // The most recently released element.  Throws std::out_of_range when
    // the pool holds none.
    Element Get() {
        if (m_Stack.empty()) throw std::out_of_range("ObjectPool.Get: the pool is empty");
        Element element = std::move(m_Stack.back());
        m_Stack.pop_back();
        if (m_ActionOnGet) m_ActionOnGet(element);
        return element;
    }

    void Release(Element element) {
        if (!m_Stack.empty() && m_Stack.back() == element)
            base::Console::error("Internal error. Trying to destroy object that is already released to pool.");
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push_back(std::move(element));
    }

private:
    std::vector<Element> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    std::int32_t m_CountAll = 0;
};

}  // namespace KSFramework
