/* An extension that calls a km_ function the program does not have: the
 * dynamic loader refuses it, and the program names the file and the function
 * once at start-up. */
#include "api/public/km_api.h"

void km_no_such_function(void);

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

const char16_t* kmc_getName(void) { return u"未解決"; }

void kmc_execute(void) { km_no_such_function(); }
