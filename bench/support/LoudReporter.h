#pragma once
// The console reporter of our benchmarks, which also remembers whether any benchmark could not
// run (SkipWithError), so that the program exits non-zero instead of looking like a success.
// `runBenchmarks` is the whole main() of a benchmark file that needs nothing else.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace bench {

class LoudReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                ++m_failures;
                std::fprintf(stderr, "FAILED: %s: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    int getFailureCount() const { return m_failures; }

private:
    int m_failures = 0;
};

// Runs the registered benchmarks; 1 when the arguments are wrong, nothing ran or one failed.
int runBenchmarks(int argc, char** argv, LoudReporter& reporter);
int runBenchmarks(int argc, char** argv);

} // namespace bench
