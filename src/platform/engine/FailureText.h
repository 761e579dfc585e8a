// FailureText — the message of a caught failure, for the console.
#pragma once

#include <exception>
#include <string>

namespace engine {

inline std::string failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace engine
