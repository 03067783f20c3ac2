#pragma once

#include <QString>
#include <optional>

// Starting the application when the user logs in, as a freedesktop autostart entry: a .desktop
// file in $XDG_CONFIG_HOME/autostart that the session starts at login. The file is the only record
// of the choice, so it survives restarts and the user's desktop settings can switch it off too.
namespace zv {

class LoginItem {
public:
    enum class Status { notRegistered, enabled };

    LoginItem(QString autostartFolder, QString entryName, QString displayName, QString executable);

    // This application's entry in the user's autostart folder (needs a QCoreApplication).
    static LoginItem forApplication();

    // Enabled when the entry exists and neither hides itself nor is switched off by the desktop.
    Status status() const;
    // Both return the reason on failure. Removing an entry that is not there is no failure.
    std::optional<QString> registerItem() const;
    std::optional<QString> unregisterItem() const;

    QString entryPath() const;

private:
    QString autostartFolder_;
    QString entryName_;
    QString displayName_;
    QString executable_;
};

// The program path as one argument of a desktop entry's Exec key, as it stands in the file: always
// quoted, the quoting escapes applied first and the escapes of a string value after them, and a
// percent sign doubled so that it is not read as a field code. Empty for a path holding a line
// break, which an Exec key cannot carry.
QString desktopExecArgument(const QString& program);

} // namespace zv
