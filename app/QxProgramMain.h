#pragma once
// The program's main: the QApplication (name "KalvenModeller", no
// organisation), the Japanese translation of Qt's own texts, the start-up
// with the command-line paths, the event loop and the exit.

// Returns the process's exit status.
int runKalvenModeller(int argc, char** argv);
