// Started by the thread policy test: prints, on standard error, the settings
// the OpenMP runtime of a program of ours took from its environment.
#include <omp.h>

int main() {
    omp_display_env(1);
    return 0;
}
