// StaleHandle — thrown when host code uses a table or function handle that was
// disposed, or whose environment was disposed.  Such a handle is never
// touched again; the exception is the only thing that happens.
#pragma once

#include <stdexcept>

namespace lua {

class StaleHandle : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace lua
