#include "shell/core/Plattform.h"

#include <QDir>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace kv {

QString BenutzerKennung() {
#if defined(Q_OS_UNIX)
    return QStringLiteral("uid:%1").arg(static_cast<qulonglong>(::getuid()));
#else
    // Each Windows account has a profile folder of its own; Qt knows it without a system call here.
    return QStringLiteral("home:") + QDir::homePath().toLower();
#endif
}

} // namespace kv
