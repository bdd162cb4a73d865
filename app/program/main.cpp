/*
 * Passes the command line on and returns the result as exit code.
 */
#include "app/QxProgramMain.h"

int main(int argc, char** argv) {
    return runKalvenModeller(argc, argv);
}
