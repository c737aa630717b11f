// tuk-sim, the balance simulator: plays runs of the real game headless with bots of the given
// skills in worker processes (one game world each), and reports per skill how far they get.
// Run i of every skill plays with seed + i, so every result is fixed by its skill and seed,
// whatever the number of workers.

#include "SimOptions.h"
#include "SimReport.h"
#include "SimWorld.h"
#include "SurvivalChart.h"

#include "app/AssetLocation.h"
#include "engine/base/Log.h"
#include "host/Security.h"
#include "rules/GameConfiguration.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The progress bar is redrawn at most this often.
constexpr double kProgressInterval = 0.1;
constexpr int kProgressWidth = 30;
// A folder kept in memory on Linux; `work` checks that it exists before using it.
constexpr const char* kMemoryFolder = "/dev/shm";

// One run to play. `skill` is an index into the skill list, and the job's own place in the job
// list is the number under which its result comes back.
struct Job {
    std::size_t skill;
    std::uint64_t seed;
};

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Closes before testing the stream, so that an error in the last flush also counts as a failed
// write.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// A worker: plays jobs worker, worker + workers, ... and writes one line per run to `out`:
// "index score level fever draws seconds finished failed levels".
[[noreturn]] void work(const std::vector<Job>& jobs, const std::vector<Skill>& skills, std::size_t worker,
                       std::size_t workers, const SimOptions& options, const std::string& configuration,
                       int out) {
    // The runs' stored settings are thrown away: a folder in memory spares the disk their
    // flushes, unless TMPDIR asks for another place.
    std::error_code error;
    const bool inMemory = !std::getenv("TMPDIR") && std::filesystem::is_directory(kMemoryFolder, error);
    // mkdtemp replaces the six X's in the string's own buffer, so `folder` afterwards names a new
    // folder that belongs to this worker alone.
    std::string folder =
        ((inMemory ? std::filesystem::path(kMemoryFolder) : std::filesystem::temp_directory_path(error)) /
         "tuk-sim-XXXXXX")
            .string();
    if (error || !mkdtemp(folder.data())) {
        _exit(3);
    }
    SimWorld world(configuration, options.assetsDir, folder, options.maxSeconds);
    // Stepping by the number of workers gives out the jobs without any talk between processes:
    // with 3 workers and 8 jobs, worker 1 plays 1, 4 and 7. It also spreads each skill over the
    // workers.
    for (std::size_t i = worker; i < jobs.size(); i += workers) {
        const SimRun run = world.play(skills[jobs[i].skill], jobs[i].seed);
        char line[160];
        // Field order and count must match the reading side in `main`, which drops a line that
        // does not yield all nine values.
        const int n = std::snprintf(line, sizeof line, "%zu %d %d %d %d %.4f %d %d %d\n", i, run.score,
                                    run.level, run.feverModes, run.draws, run.seconds, run.finished ? 1 : 0,
                                    run.failed ? 1 : 0, world.getLevelCount());
        // A partial write counts as failure too. The exit code tells the parent only that
        // something went wrong, as it tests for zero alone.
        if (write(out, line, static_cast<std::size_t>(n)) != n) {
            _exit(4);
        }
    }
    close(out);
    // Leaves without running the exit handlers and stdio flushes inherited from the parent, and
    // never returns into the fork loop.
    _exit(0);
}

// The carriage return makes each drawing overwrite the last one. 50 of 200 runs fill 30 * 50 / 200
// = 7 places and leave 23 dots; a total of 0 is treated as 1 to avoid dividing by zero.
void drawProgress(std::size_t done, std::size_t total, double seconds) {
    const int filled = static_cast<int>(kProgressWidth * done / std::max<std::size_t>(total, 1));
    std::fprintf(stderr, "\r[%s%s] %zu/%zu runs, %.0f runs/s ",
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kProgressWidth - filled), '.').c_str(), done, total,
                 seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0);
}

} // namespace

// Checks everything that can be checked once, forks the workers, gathers their lines over one pipe
// each, then summarises and writes the outputs. Returns 2 for a bad command line or setup, 1 when
// a worker, a run or an output file failed, and 0 otherwise.
int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!SimOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tuk-sim: %s\n%s", error.c_str(), SimOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(SimOptions::usage(), stdout);
        return 0;
    }
    // Tried here although each run applies it again, so that a wrong folder gives one message and
    // no workers are started.
    if (!AssetLocation::apply(options.assetsDir, error)) {
        std::fprintf(stderr, "tuk-sim: %s\n", error.c_str());
        return 2;
    }
    if (!host::registerSecurity()) {
        std::fprintf(stderr, "tuk-sim: protected text is not available\n");
        return 2;
    }
    std::string configuration;
    if (!options.configPath.empty()) {
        if (!readFile(options.configPath, configuration)) {
            std::fprintf(stderr, "tuk-sim: cannot read the configuration %s\n", options.configPath.c_str());
            return 2;
        }
        // Parsed only to test the text; the workers get the text itself. The instance is destroyed
        // so that they do not inherit a loaded configuration through fork.
        const bool usable = GameConfiguration::getInstance()->parse(configuration);
        GameConfiguration::destroyInstance();
        if (!usable) {
            std::fprintf(stderr, "tuk-sim: %s is not a usable game configuration\n",
                         options.configPath.c_str());
            return 2;
        }
    }

    std::vector<Job> jobs;
    // Jobs lie skill by skill, and each skill gets the same seeds: with 200 runs and seed 1, job
    // 250 is skill 1 with seed 51.
    for (std::size_t k = 0; k < options.skills.size(); ++k) {
        for (int r = 0; r < options.runs; ++r) {
            jobs.push_back(Job{k, options.seed + static_cast<std::uint64_t>(r)});
        }
    }
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers =
        std::min(jobs.size(), options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : cores);

    const auto start = std::chrono::steady_clock::now();
    std::vector<pollfd> pipes;
    std::vector<pid_t> children;
    // Empties the stdio buffers so that no child starts with a copy of pending output.
    std::fflush(nullptr);
    for (std::size_t w = 0; w < workers; ++w) {
        int ends[2];
        if (pipe(ends) != 0) {
            std::perror("tuk-sim: pipe");
            return 1;
        }
        const pid_t child = fork();
        if (child < 0) {
            std::perror("tuk-sim: fork");
            return 1;
        }
        if (child == 0) {
            close(ends[0]);
            // The child inherits the parent's read ends of the earlier workers' pipes and has no
            // use for them.
            for (const pollfd& other : pipes) {
                close(other.fd);
            }
            work(jobs, options.skills, w, workers, options, configuration, ends[1]);
        }
        // The parent must give up its write end: while a copy is open, read reports no end of file
        // and the loop below would not finish. Closing it before the next fork also keeps it out
        // of later workers.
        close(ends[1]);
        children.push_back(child);
        pipes.push_back(pollfd{ends[0], POLLIN, 0});
    }

    // Results are stored by job index, so the order in which workers deliver them has no effect on
    // the report.
    std::vector<SimRun> results(jobs.size());
    std::vector<bool> have(jobs.size(), false);
    // Unfinished text per worker, since a read may end in the middle of a line.
    std::vector<std::string> partial(workers);
    std::size_t done = 0;
    int levelCount = 0;
    const bool progress = !options.quiet && isatty(STDERR_FILENO);
    // One second before the start, so the first pass through the loop already draws the bar.
    double lastDrawn = -1.0;
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::size_t open = workers;
    while (open > 0) {
        // The timeout wakes the loop five times a second even when no run ends, which keeps the
        // time shown moving. A failed call, for instance one interrupted by a signal, is simply
        // repeated.
        if (poll(pipes.data(), pipes.size(), 200) < 0) {
            continue;
        }
        for (std::size_t w = 0; w < pipes.size(); ++w) {
            if (pipes[w].fd < 0 || !(pipes[w].revents & (POLLIN | POLLHUP | POLLERR))) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(pipes[w].fd, buffer, sizeof buffer);
            // Zero means that the worker has closed its end; an error is handled the same way. The
            // entry stays with descriptor -1, which poll skips, so that `w` still matches
            // `partial`.
            if (n <= 0) {
                close(pipes[w].fd);
                pipes[w].fd = -1;
                --open;
                continue;
            }
            partial[w].append(buffer, static_cast<std::size_t>(n));
            std::size_t newline;
            // Takes out complete lines and leaves the rest for the next read: after "12 340 3 1 5
            // 61.2000 1 0 8\n13 2" job 12 is stored and "13 2" waits.
            while ((newline = partial[w].find('\n')) != std::string::npos) {
                std::istringstream line(partial[w].substr(0, newline));
                partial[w].erase(0, newline + 1);
                std::size_t index = 0;
                SimRun run;
                int finished = 0, failed = 0, levels = 0;
                // A line counts only if all fields are read, the index is in range and that job
                // has no result yet, so `done` cannot pass the number of jobs.
                if (line >> index >> run.score >> run.level >> run.feverModes >> run.draws >> run.seconds >>
                        finished >> failed >> levels &&
                    index < results.size() && !have[index]) {
                    run.finished = finished != 0;
                    run.failed = failed != 0;
                    results[index] = run;
                    have[index] = true;
                    // Workers report 0 until they have played a run successfully, so the largest
                    // value is kept.
                    levelCount = std::max(levelCount, levels);
                    ++done;
                }
            }
        }
        if (progress && (elapsed() - lastDrawn >= kProgressInterval || done == jobs.size())) {
            lastDrawn = elapsed();
            drawProgress(done, jobs.size(), lastDrawn);
        }
    }
    bool workersOk = true;
    // Reached only after all pipes have closed: a worker blocked on a full pipe could not exit,
    // and waiting first would hang. WIFEXITED is tested first because the exit code has no meaning
    // for a child killed by a signal.
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        workersOk = workersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const double wall = elapsed();
    if (progress) {
        std::fputc('\n', stderr);
    }

    std::vector<SkillSummary> summaries;
    double gameSeconds = 0.0;
    int failedRuns = 0;
    for (std::size_t k = 0; k < options.skills.size(); ++k) {
        std::vector<SimRun> runs;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (jobs[i].skill == k) {
                SimRun run = results[i];
                // A job without a line, such as one whose worker died, is counted as failed, so
                // `summarise` leaves it out of the averages.
                run.failed = run.failed || !have[i];
                failedRuns += run.failed ? 1 : 0;
                gameSeconds += run.seconds;
                runs.push_back(run);
            }
        }
        summaries.push_back(SimReport::summarise(options.skills[k], runs, levelCount));
    }

    std::fputs(SimReport::table(summaries).c_str(), stdout);
    // The last seed is seed + runs - 1, so seed 1 with 200 runs prints 1..200.
    std::printf("\n%zu runs (%zu skill%s x %d, seeds %" PRIu64 "..%" PRIu64 ") on %zu workers in %.2f s: "
                "%.1f runs/s, %.0f game seconds per wall second\n",
                jobs.size(), options.skills.size(), options.skills.size() == 1 ? "" : "s", options.runs,
                options.seed, options.seed + static_cast<std::uint64_t>(options.runs) - 1, workers, wall,
                static_cast<double>(jobs.size()) / wall, gameSeconds / wall);
    // From here on a failure is remembered and the remaining outputs are still written, so a bad
    // CSV path does not cost the chart.
    int code = 0;
    if (!options.csvPath.empty()) {
        if (writeFile(options.csvPath, SimReport::csv(summaries))) {
            std::printf("CSV written to %s\n", options.csvPath.c_str());
        } else {
            std::fprintf(stderr, "tuk-sim: cannot write %s\n", options.csvPath.c_str());
            code = 1;
        }
    }
    if (!options.svgPath.empty()) {
        const std::string subtitle = std::to_string(options.runs) + " runs per skill, " +
                                     (options.configPath.empty() ? std::string("shipped configuration")
                                                                 : "configuration " + options.configPath);
        if (writeFile(options.svgPath, SurvivalChart::svg(summaries, subtitle))) {
            std::printf("chart written to %s\n", options.svgPath.c_str());
        } else {
            std::fprintf(stderr, "tuk-sim: cannot write %s\n", options.svgPath.c_str());
            code = 1;
        }
    }
    if (failedRuns > 0 || !workersOk) {
        std::fprintf(stderr, "tuk-sim: %d run%s could not be played\n", failedRuns,
                     failedRuns == 1 ? "" : "s");
        code = 1;
    }
    return code;
}
