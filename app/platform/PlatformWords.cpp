#include "app/platform/PlatformWords.h"

namespace zv {

PlatformWords macPlatformWords() {
    return PlatformWords{QStringLiteral("Show in Finder")};
}

PlatformWords linuxPlatformWords() {
    return PlatformWords{QStringLiteral("Show in Files")};
}

const PlatformWords& platformWords() {
#ifdef Q_OS_MACOS
    static const PlatformWords words = macPlatformWords();
#else
    static const PlatformWords words = linuxPlatformWords();
#endif
    return words;
}

} // namespace zv
