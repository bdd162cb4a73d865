#include "view/QxWalkthroughAnimationHost.h"

QxWalkthroughAnimationHost& walkthroughAnimationHost() {
    // Set and used on the user-interface thread only.
    static QxWalkthroughAnimationHost host;
    return host;
}
