/* The log every test extension writes: one line "<tag> <text> <value>" per
 * event, appended to the file KM_TEST_EXTENSION_LOG names (nothing when it is
 * unset or cannot be opened; the module may be unloaded between calls). */
#ifndef KM_TESTS_API_EXTENSION_LOG_H
#define KM_TESTS_API_EXTENSION_LOG_H

#include <stdio.h>
#include <stdlib.h>

static inline void extensionLogLine(const char* tag, const char* text, long value) {
    const char* path = getenv("KM_TEST_EXTENSION_LOG");
    FILE* file = path != NULL ? fopen(path, "a") : NULL;
    if (file == NULL)
        return;
    fprintf(file, "%s %s %ld\n", tag, text, value);
    fclose(file);
}

#endif
