/*
 * Turns start at login on and off through a desktop entry file in the autostart folder:
 * registerItem writes it, unregisterItem deletes it, and status reads it back. desktopExecArgument
 * quotes the program path for the entry's Exec line.
 */
#include "app/platform/LoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace zv {

LoginItem::LoginItem(QString autostartFolder, QString entryName, QString displayName,
                     QString executable)
    : autostartFolder_(std::move(autostartFolder)), entryName_(std::move(entryName)),
      displayName_(std::move(displayName)), executable_(std::move(executable)) {}

// Points the entry at the running executable.
LoginItem LoginItem::forApplication() {
    return LoginItem(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/autostart"),
                     QStringLiteral("zelovantis.desktop"), QStringLiteral("ZeloVantis"),
                     QCoreApplication::applicationFilePath());
}

QString LoginItem::entryPath() const {
    return autostartFolder_ + QLatin1Char('/') + entryName_;
}

// Two escaping layers: inside the double quotes a backslash goes before ", `, $ and \, then every
// backslash is doubled as the file's string escape, and % becomes %% so it is not read as a field
// code. Example: /opt/a$b becomes "/opt/a\\$b".
QString desktopExecArgument(const QString& program) {
    // A line break cannot stand in a one-line entry; the empty result tells registerItem to
    // refuse.
    if (program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r')))
        return {};
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

LoginItem::Status LoginItem::status() const {
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Status::notRegistered;
    // Only keys in the [Desktop Entry] group count; other groups are skipped until it begins
    // again.
    bool inEntryGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntryGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // An entry switched off by Hidden=true or X-GNOME-Autostart-enabled=false counts as not
        // registered, like a missing or unreadable file; any other readable file counts as
        // enabled.
        if ((key == QLatin1String("Hidden") && value == QLatin1String("true")) ||
            (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false")))
            return Status::notRegistered;
    }
    return Status::enabled;
}

std::optional<QString> LoginItem::registerItem() const {
    const QString exec = desktopExecArgument(executable_);
    if (exec.isEmpty())
        return QStringLiteral("The program path %1 cannot be written into an autostart entry")
            .arg(executable_);
    if (!QDir().mkpath(autostartFolder_))
        return QStringLiteral("Cannot create the folder %1").arg(autostartFolder_);

    // QSaveFile replaces the entry only on commit, so a failed write leaves the old entry whole.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QStringLiteral("Cannot write %1: %2").arg(entryPath(), file.errorString());
    // A single arg call fills both fields in one pass, so a % sign in the display name is not
    // taken for a placeholder.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(displayName_, exec);
    file.write(entry.toUtf8());
    if (!file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(entryPath(), file.errorString());
    return std::nullopt;
}

std::optional<QString> LoginItem::unregisterItem() const {
    const QFileInfo info(entryPath());
    // A missing entry is already the wanted state; a dangling symbolic link fails exists but is
    // still removed.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    QFile file(entryPath());
    if (!file.remove())
        return QStringLiteral("Cannot remove %1: %2").arg(entryPath(), file.errorString());
    return std::nullopt;
}

} // namespace zv
