// DeadProcess — the id of a process that has just ended, for names that
// writers killed mid-work leave behind.
#pragma once

namespace testing_support {

// Forks a child that exits at once and reaps it; its id names no process
// until the system hands it out again.
long deadProcessId();

}  // namespace testing_support
