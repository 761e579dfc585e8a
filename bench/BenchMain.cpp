// BenchMain — the benchmarks' entry point: they run in one client world, as
// a client's code does; a benchmark that needs a fresh client makes a world
// of its own.
#include <benchmark/benchmark.h>

#include "base/World.h"

int main(int argc, char** argv) {
    base::World world;
    base::WorldScope scope(world);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
