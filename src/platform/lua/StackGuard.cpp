// StackGuard — the report of an unbalanced scope.
#include "platform/lua/StackGuard.h"

#include <cstdio>
#include <cstdlib>

namespace lua::detail {

void unbalancedStack(int expected, int found) noexcept {
    std::fprintf(stderr, "Lua stack left unbalanced: a scope began at height %d and ended at %d\n", expected, found);
    std::abort();
}

}  // namespace lua::detail
