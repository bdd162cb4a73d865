#pragma once
// The background load of a busy desktop, for benchmarks of threaded code:
// BusyCores starts one process pinned to each core that spins until the
// object goes, and KM_BENCHMARK_MAIN_WITH_BUSY_CORES() runs the selected
// benchmarks twice, idle and then with every core busy, the second time with "/BusyCores"
// appended to each row's name; both passes go to one report (one JSON
// document with --benchmark_format=json or --benchmark_out). A threaded row
// must not be slower than its one-thread row in either pass.
// `--km_busy_cores=false` skips the second pass.

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

// The cores this process may run on (all online cores unless pinned), in
// ascending order, so that a pinned run gets one spinner a core too.
inline std::vector<int> allowedCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> cores;
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &allowed))
                cores.push_back(core);
        }
    }
    if (cores.empty()) {
        for (int core = 0; core < static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)); ++core)
            cores.push_back(core);
    }
    return cores;
}

inline int allowedCoreCount() {
    return static_cast<int>(allowedCores().size());
}

// One spinning process per core it may run on (or `processes` of them, taken
// round the cores) for its lifetime. Each spinner is pinned to its own core:
// left to the kernel, six runnable tasks on five cores sometimes leave the
// benchmark's one thread a core of its own and sometimes not, so that two
// rows of one run would meet different loads. Pinned, every core holds one
// spinner and any thread of the benchmark shares a core with exactly one.
class BusyCores {
public:
    explicit BusyCores(int processes = allowedCoreCount()) {
        const std::vector<int> cores = allowedCores();
        for (int i = 0; i < processes; ++i) {
            const int core = cores[static_cast<std::size_t>(i) % cores.size()];
            const pid_t child = ::fork();
            if (child == 0) {
                // Ends with the benchmark even if the benchmark dies.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(core, &one);
                ::sched_setaffinity(0, sizeof(one), &one);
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

// The reporters of both passes: the display and, with --benchmark_out, the
// file's. Each gets one context, the runs of both passes (the busy pass's
// names with `suffix` appended) and one end, so that a JSON or CSV output
// holds both passes as one well-formed document.
class BusyCoresPassReporter : public benchmark::BenchmarkReporter {
public:
    BusyCoresPassReporter(std::vector<benchmark::BenchmarkReporter*> targets, std::size_t suffixWidth)
        : targets_(std::move(targets)), suffixWidth_(suffixWidth) {}
    // Runs reported from now on get `suffix` appended to their names.
    void setSuffix(std::string suffix) { suffix_ = std::move(suffix); }
    bool ReportContext(const Context& context) override {
        if (contextReported_)
            return true;
        contextReported_ = true;
        Context widened = context;
        widened.name_field_width += suffixWidth_;
        bool ok = true;
        for (benchmark::BenchmarkReporter* target : targets_)
            ok = target->ReportContext(widened) && ok;
        return ok;
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> renamed = runs;
        for (Run& run : renamed)
            run.run_name.function_name += suffix_;
        for (benchmark::BenchmarkReporter* target : targets_)
            target->ReportRuns(renamed);
    }
    // A pass's end: the document ends only with finish().
    void Finalize() override {}
    void finish() {
        if (!contextReported_)
            return;
        for (benchmark::BenchmarkReporter* target : targets_)
            target->Finalize();
    }

private:
    std::vector<benchmark::BenchmarkReporter*> targets_;
    std::size_t suffixWidth_;
    std::string suffix_;
    bool contextReported_ = false;
};

// The library's CSV reporter, marked for removal but still what
// --benchmark_out_format=csv writes.
inline std::unique_ptr<benchmark::BenchmarkReporter> makeBusyCoresCsvReporter() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
}

// The value of `--name=value` in argument, or nothing.
inline const char* busyCoresFlagValue(const char* argument, const char* name) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) == 0 && argument[length] == '=')
        return argument + length + 1;
    return nullptr;
}

// Runs the benchmarks idle, then under BusyCores (see the top of this file).
// The library would open --benchmark_out afresh for each pass, so the file
// is written here, by a reporter of the format --benchmark_out_format names.
inline int runBenchmarksIdleAndWithBusyCores(int argc, char** argv) {
    bool busyPass = true;
    std::string outPath;
    std::string outFormat = "json";
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--km_busy_cores=false") == 0) {
            busyPass = false;
            continue;
        }
        if (const char* value = busyCoresFlagValue(argv[i], "--benchmark_out")) {
            outPath = value;
            continue;
        }
        if (const char* value = busyCoresFlagValue(argv[i], "--benchmark_out_format")) {
            outFormat = value;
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
    std::unique_ptr<benchmark::BenchmarkReporter> fileReporter;
    std::ofstream outFile;
    if (!outPath.empty()) {
        if (outFormat == "json")
            fileReporter = std::make_unique<benchmark::JSONReporter>();
        else if (outFormat == "csv")
            fileReporter = makeBusyCoresCsvReporter();
        else if (outFormat == "console")
            fileReporter = std::make_unique<benchmark::ConsoleReporter>(
                benchmark::ConsoleReporter::OO_None);
        else {
            std::cerr << "Unexpected format: '" << outFormat << "'\n";
            return 1;
        }
        outFile.open(outPath);
        if (!outFile) {
            std::cerr << "invalid file name: '" << outPath << "'\n";
            return 1;
        }
        fileReporter->SetOutputStream(&outFile);
        fileReporter->SetErrorStream(&outFile);
    }
    // The library keeps the display reporter for the life of the program.
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    std::vector<benchmark::BenchmarkReporter*> targets{display};
    if (fileReporter)
        targets.push_back(fileReporter.get());
    const std::string suffix = "/BusyCores";
    BusyCoresPassReporter passes(targets, busyPass ? suffix.size() : 0);
    benchmark::RunSpecifiedBenchmarks(&passes);
    if (busyPass) {
        passes.setSuffix(suffix);
        const BusyCores busy;
        benchmark::RunSpecifiedBenchmarks(&passes);
    }
    passes.finish();
    benchmark::Shutdown();
    return 0;
}

#define KM_BENCHMARK_MAIN_WITH_BUSY_CORES()                            \
    int main(int argc, char** argv) {                                  \
        return runBenchmarksIdleAndWithBusyCores(argc, argv);          \
    }                                                                  \
    int main(int, char**)
