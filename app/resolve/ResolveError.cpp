/*
 * Turns a ResolveError into the text shown to the user: some kinds pass their payload through as
 * it stands, while others wrap it in fixed guidance or the platform's own message.
 */
#include "app/resolve/ResolveError.h"

#include "app/platform/PlatformWords.h"

namespace zv {

QString ResolveError::errorDescription() const {
    switch (m_kind) {
    case Kind::scriptError:
    case Kind::launchFailed:
    case Kind::cleanupFailed:
        return m_payload;
    case Kind::fusionscriptLoadFailed:
        return QStringLiteral("Cannot load Resolve scripting library (fusionscript.so). Ensure "
                              "the correct Resolve app path is set in Settings → General and that "
                              "your Python architecture matches Resolve.\n\nDetails: ") +
               m_payload;
    case Kind::unsupportedVersion:
        return QStringLiteral("DaVinci Resolve ") + m_payload +
               QStringLiteral(" is not supported. Zelo Vantis requires DaVinci Resolve 19 or "
                              "later.");
    case Kind::pythonNotFound:
        // An empty payload gives the platform's message alone; otherwise the details follow after
        // a blank line.
        if (m_payload.isEmpty())
            return platformWords().pythonNotFound;
        return platformWords().pythonNotFound + QStringLiteral("\n\nDetails: ") + m_payload;
    // The timeout text leaves the payload out.
    case Kind::timeout:
        return QStringLiteral("Resolve scripting timed out. If Resolve is playing back, stop "
                              "playback and try again.");
    }
    // A kind not handled above yields its payload as it stands.
    return m_payload;
}

} // namespace zv
