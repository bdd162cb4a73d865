#pragma once
// The program's main: the QApplication (name "KalvenModeller", no
// organisation), the Japanese translation of Qt's own texts, the start-up
// with the command-line paths, the event loop and the exit.

// Returns the process's exit status.
int runKalvenModeller(int argc, char** argv);

#include <string>
#include <vector>

class CMy3DViewApp;

// Start-up with `paths`, the event loop until the main window closes, the
// exit; the status. runKalvenModeller runs it inside its QApplication.
int runProgramEventLoop(CMy3DViewApp& app, const std::vector<std::string>& paths);
