// ScopedValue — sets a global (plain or atomic) for the scope of a test and
// puts the old value back however the test ends.
#pragma once

#include <atomic>

namespace testing_support {

template <class T>
struct ValueOf {
    using type = T;
};
template <class T>
struct ValueOf<std::atomic<T>> {
    using type = T;
};

template <class Variable>
class ScopedValue {
public:
    using Value = typename ValueOf<Variable>::type;

    ScopedValue(Variable& variable, Value value) : variable_(variable), saved_(variable) { variable_ = value; }
    ~ScopedValue() { variable_ = saved_; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    Variable& variable_;
    Value saved_;
};

}  // namespace testing_support
