// The real program binary, started as a user starts it: its process name (the
// comm that ps, top, pkill and core files use, read from /proc as
// `ps -o comm=` reads it) is "KalvenModeller" once it runs its own threads,
// not the name of a re-executed image.

#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string procText(pid_t pid, const char* entry) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + entry);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int threadsOf(pid_t pid) {
    std::istringstream status(procText(pid, "status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0)
            return std::atoi(line.c_str() + 8);
    }
    return 0;
}

TEST(ProgramProcessNameTest, TheRunningProgramIsCalledKalvenModeller) {
    WqzTestFolder folder;
    const std::string home = folder.file("home");
    std::filesystem::create_directories(home);
    // The program's runtime folder too: without one Qt makes its own in the
    // run's temporary folder, which outlives the test.
    const std::string runtime = folder.file("runtime");
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);

    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0)
            variables.push_back(entry);
    }
    variables.push_back("HOME=" + home);
    variables.push_back("XDG_CONFIG_HOME=" + folder.file("config"));
    variables.push_back("XDG_STATE_HOME=" + folder.file("state"));
    variables.push_back("XDG_DATA_HOME=" + folder.file("data"));
    variables.push_back("XDG_CACHE_HOME=" + folder.file("cache"));
    variables.push_back("XDG_RUNTIME_DIR=" + runtime);
    std::vector<char*> environment;
    for (std::string& v : variables)
        environment.push_back(v.data());
    environment.push_back(nullptr);

    std::string program = KM_PROGRAM_PATH;
    std::vector<char*> arguments{program.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments.data(), environment.data()),
              0);

    // Past its start-up: its own image runs (the link names the program) and
    // it has started threads (the parallel layer's team, Qt's), so any
    // re-execution at start-up would have happened already.
    std::string comm;
    bool running = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = 0;
            break;
        }
        std::error_code error;
        const auto image = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
        if (!error && image == std::filesystem::canonical(program) && threadsOf(pid) > 1) {
            comm = procText(pid, "comm");
            running = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid != 0) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(running) << "the program did not start";
    EXPECT_EQ(comm, "KalvenModeller\n");
}

} // namespace
