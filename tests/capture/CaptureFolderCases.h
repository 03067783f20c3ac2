#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Folder names (one path component each) as the captures take them; tests join them to a root.
namespace zv::folderCases {

// A NUL: no path holds one, so neither the LUT's nor the still's folder can be it.
inline QString withNul() {
    return QStringLiteral("nul") + QChar(0) + QStringLiteral("folder");
}

// What a request line cannot carry: the LUT folder is refused, the still's folder is not.
inline QStringList lineBreaks() {
    return {QStringLiteral("nl\nfolder"), QStringLiteral("cr\rfolder"),
            QStringLiteral("trailing\n")};
}

// Every other control or separator character travels whole, for the LUT and the still alike.
inline QStringList carriedWhole() {
    return {QStringLiteral("tab\tfolder"),
            QStringLiteral("\ttabs at both ends\t"),
            QStringLiteral("esc\x1b"
                           "folder"),
            QStringLiteral("del\x7f"
                           "folder"),
            QStringLiteral("bell\a vt\v ff\f"),
            QStringLiteral("nel\u0085 ls\u2028 ps\u2029")};
}

// All of the above, for a rule checked across every kind.
inline QStringList everyKind() {
    return carriedWhole() + lineBreaks() + QStringList{withNul()};
}

} // namespace zv::folderCases
