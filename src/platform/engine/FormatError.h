// FormatError — bytes that do not follow the layout their reader expects: a
// bundle, an asset's payload, a serialised component.  The message says what
// is wrong and where, for the console line that reports the failed load.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
