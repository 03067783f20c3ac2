/*
 * Builds the administrator's install in two equal forms: a fixed script that takes the paths as
 * positional parameters in an argument vector, and one shell line that quotes each path with
 * shellWord.
 */
#include "app/resolve/PluginInstallCommand.h"

#include "app/platform/ShellQuoting.h"

namespace zv {

AdminCommand privilegedInstallCommand(const QString& pluginsFolder, const QString& target,
                                      const QString& bundle) {
    AdminCommand command;
    // The word "sh" fills $0, so pluginsFolder, target and bundle become $1, $2 and $3 in the
    // script, and "--" keeps a path starting with "-" from being read as an option.
    command.arguments = {
        QStringLiteral("/bin/sh"),
        QStringLiteral("-c"),
        QStringLiteral(
            R"(/bin/mkdir -p -- "$1" && /bin/rm -rf -- "$2" && /bin/ln -sfn -- "$3" "$2")"),
        QStringLiteral("sh"),
        pluginsFolder,
        target,
        bundle,
    };
    command.shellLine = QStringLiteral("/bin/mkdir -p ") + shellWord(pluginsFolder) +
                        QStringLiteral(" && /bin/rm -rf ") + shellWord(target) +
                        QStringLiteral(" && /bin/ln -sfn ") + shellWord(bundle) + QLatin1Char(' ') +
                        shellWord(target);
    return command;
}

} // namespace zv
