// Handle — open-handle accounting and validity checks.
#include "platform/java/Handle.h"

#include "platform/java/JavaError.h"
#include "platform/java/Registry.h"

namespace java {

Handle::Handle(std::string className)
    : className_(std::move(className)), side_(Registry::side()), state_(State::Open) {
    Registry::retain(className_);
}

Handle::Handle(const Handle& other) : className_(other.className_), side_(other.side_), state_(other.state_) {
    if (valid()) Registry::retain(className_);
}

Handle& Handle::operator=(const Handle& other) {
    // The temporary retains the new class before the move assignment drops the old one, so
    // reassigning within one class does not lower its count in between.
    if (this != &other) *this = Handle(other);
    return *this;
}

Handle::Handle(Handle&& other) noexcept
    : className_(std::move(other.className_)), side_(other.side_), state_(other.state_) {
    other.state_ = State::Empty;
}

Handle& Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        release();
        className_ = std::move(other.className_);
        side_ = other.side_;
        state_ = other.state_;
        other.state_ = State::Empty;
    }
    return *this;
}

Handle::~Handle() { release(); }

bool Handle::valid() const noexcept { return state_ == State::Open && side_ == Registry::currentSide(); }

void Handle::release() noexcept {
    if (state_ != State::Open) return;
    state_ = State::Released;
    Registry::drop(className_, side_);
}

void Handle::check(const char* what) const {
    const std::string subject = std::string("Java ") + what + " handle";
    switch (state_) {
    case State::Empty:
        throw JavaError(JavaError::Kind::InvalidHandle, "empty " + subject + ": it refers to no Java " + what);
    case State::Released:
        throw JavaError(JavaError::Kind::InvalidHandle, subject + " of " + className_ + " used after release");
    case State::Open:
        if (side_ != Registry::currentSide())
            throw JavaError(JavaError::Kind::InvalidHandle,
                            subject + " of " + className_ + " is outdated: it was made for another client's Java side");
        return;
    }
}

}  // namespace java
