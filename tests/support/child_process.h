#pragma once
// A program started in a child process of the test, its standard output and
// error collected: for tests that need a process of their own (a limit set
// before the program starts, statics made before anything else ran).

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

struct ChildProcessRun {
    // The wait status (-1 when the child could not be started or waited for).
    int status = -1;
    std::string output;
};

// Runs `program` with `arguments` (after the program's name); `inChild` runs
// in the child before the program starts (limits, environment).
inline ChildProcessRun runChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::function<void()>& inChild = {}) {
    ChildProcessRun run;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("child"));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (inChild)
            inChild();
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::array<char, 4096> buffer{};
    for (ssize_t n = 0; (n = read(pipeEnds[0], buffer.data(), buffer.size())) > 0;)
        run.output.append(buffer.data(), static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    if (child < 0 || waitpid(child, &run.status, 0) != child)
        run.status = -1;
    return run;
}
