// Test helper: writes its arguments (without the program name), each ended by
// a NUL byte, to the file named by KM_RECORD_ARGS_FILE. The file appears
// whole: it is written under another name and renamed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const char* target = std::getenv("KM_RECORD_ARGS_FILE");
    if (target == nullptr || *target == '\0')
        return 2;
    const std::string partial = std::string(target) + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (out == nullptr)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    if (std::fclose(out) != 0)
        return 1;
    return std::rename(partial.c_str(), target) == 0 ? 0 : 1;
}
