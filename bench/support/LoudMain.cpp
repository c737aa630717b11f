// main() of the benchmark programs that need nothing more than the loud reporter.
#include "LoudReporter.h"

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
