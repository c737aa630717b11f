/*
 * Runs the registered benchmarks through a reporter that counts failures and turns the outcome
 * into the program's exit code.
 */
#include "LoudReporter.h"

namespace bench {

int runBenchmarks(int argc, char** argv, LoudReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Zero when a filter matches nothing, which the reporter's failure count alone would not show.
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) {
        std::fprintf(stderr, "no benchmark matched\n");
        return 1;
    }
    if (reporter.getFailureCount() > 0) {
        std::fprintf(stderr, "%d benchmark(s) could not run\n", reporter.getFailureCount());
        return 1;
    }
    return 0;
}

int runBenchmarks(int argc, char** argv) {
    LoudReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}

} // namespace bench
