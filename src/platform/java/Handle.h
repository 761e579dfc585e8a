// Handle — the reference part of a Class or Object handle: counted as open
// in the Registry from creation until release() or destruction, like a JNI
// global reference.  A copy is a reference of its own; a moved-from handle is
// empty.  A handle belongs to the Java side of the world it was made in: in
// any other world it is outdated and refuses use.
#pragma once

#include <cstdint>
#include <string>

namespace java {

class Handle {
public:
    Handle() = default;  // empty: refers to nothing
    explicit Handle(std::string className);
    Handle(const Handle& other);
    Handle& operator=(const Handle& other);
    Handle(Handle&& other) noexcept;
    Handle& operator=(Handle&& other) noexcept;
    ~Handle();

    const std::string& className() const noexcept { return className_; }
    // Neither empty, released nor outdated.
    bool valid() const noexcept;
    // Idempotent.
    void release() noexcept;
    // Throws JavaError(InvalidHandle) naming `what` ("class", "object") and
    // the class when the handle is not valid.
    void check(const char* what) const;

private:
    enum class State { Empty, Open, Released };

    std::string className_;
    std::uint64_t side_ = 0;  // Registry::side() of the world it was made in
    State state_ = State::Empty;
};

}  // namespace java
