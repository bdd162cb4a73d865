#pragma once
// The background load of a busy desktop, for benchmarks of threaded code:
// BusyCores starts one process per core that spins until the object goes,
// and KM_BENCHMARK_MAIN_WITH_BUSY_CORES() runs the selected benchmarks twice,
// idle and then with every core busy, the second time with "/BusyCores"
// appended to each row's name. A threaded row must not be slower than its
// one-thread row in either pass. `--km_busy_cores=false` skips the second pass.

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

// The cores this process may run on (all online cores unless pinned), so
// that a pinned run gets one spinner a core too.
inline int allowedCoreCount() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    return static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
}

// One spinning process per core it may run on (or `processes` of them) for
// its lifetime.
class BusyCores {
public:
    explicit BusyCores(int processes = allowedCoreCount()) {
        for (int i = 0; i < processes; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                // Ends with the benchmark even if the benchmark dies.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                volatile unsigned long spins = 0;
                for (;;)
                    spins = spins + 1;
            }
            if (child > 0)
                children_.push_back(child);
        }
    }
    ~BusyCores() {
        for (pid_t child : children_)
            ::kill(child, SIGKILL);
        for (pid_t child : children_)
            ::waitpid(child, nullptr, 0);
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<pid_t> children_;
};

// Passes the runs on to the display reporter with `suffix` appended to
// their names.
class BusyCoresRenamingReporter : public benchmark::BenchmarkReporter {
public:
    BusyCoresRenamingReporter(benchmark::BenchmarkReporter& display, std::string suffix)
        : display_(display), suffix_(std::move(suffix)) {}
    bool ReportContext(const Context& context) override {
        Context widened = context;
        widened.name_field_width += suffix_.size();
        return display_.ReportContext(widened);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> renamed = runs;
        for (Run& run : renamed)
            run.run_name.function_name += suffix_;
        display_.ReportRuns(renamed);
    }
    void Finalize() override { display_.Finalize(); }

private:
    benchmark::BenchmarkReporter& display_;
    std::string suffix_;
};

// Runs the benchmarks idle, then under BusyCores (see the top of this file).
inline int runBenchmarksIdleAndWithBusyCores(int argc, char** argv) {
    bool busyPass = true;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--km_busy_cores=false") == 0) {
            busyPass = false;
            continue;
        }
        // A listing runs nothing: the second pass would list every row again.
        if (std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0 &&
            std::strcmp(argv[i] + 22, "=false") != 0 && std::strcmp(argv[i] + 22, "=0") != 0)
            busyPass = false;
        arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    // The library keeps the display reporter for the life of the program.
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    benchmark::RunSpecifiedBenchmarks(display);
    if (busyPass) {
        BusyCoresRenamingReporter renaming(*display, "/BusyCores");
        const BusyCores busy;
        benchmark::RunSpecifiedBenchmarks(&renaming);
    }
    benchmark::Shutdown();
    return 0;
}

#define KM_BENCHMARK_MAIN_WITH_BUSY_CORES()                            \
    int main(int argc, char** argv) {                                  \
        return runBenchmarksIdleAndWithBusyCores(argc, argv);          \
    }                                                                  \
    int main(int, char**)
