#pragma once
// Python peers (Debian's python3-ezdxf and python3-collada, under the
// system's Python) as independent writers and readers: a script in the test
// folder is run and its standard output returned.

#include "tests/document/wqz_test_support.h"

#include <cstdio>
#include <fstream>
#include <string>

// Debian's interpreter, which is the one the python3- packages install into.
inline constexpr const char* peerPython = "/usr/bin/python3";

// Runs `script` with the arguments (paths of the test folder, no quoting
// needed); its output, and whether it exited with 0.
inline std::string runPeerPythonScript(const WqzTestFolder& folder, const std::string& script,
                                  const std::string& arguments, bool& succeeded) {
    const std::string path = folder.file("peer_script.py");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << script;
    const std::string command = std::string(peerPython) + " " + path + " " + arguments + " 2>&1";
    std::string output;
    succeeded = false;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        succeeded = pclose(pipe) == 0;
    }
    return output;
}
