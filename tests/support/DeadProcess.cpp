// DeadProcess — fork, exit, reap.
#include "support/DeadProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

// Returns the id only after waiting for the child, since an unreaped child would still hold it.
long deadProcessId() {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace testing_support
