#include "FuzzApplication.h"

#include "TApplication.h"

namespace FuzzSupport {

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    // Lives as long as the process: libFuzzer never returns from its loop.
    new TApplication(argc, argv);
}

} // namespace FuzzSupport
