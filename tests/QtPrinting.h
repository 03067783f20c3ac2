/*
 * Gives GoogleTest PrintTo overloads, so a failed assertion shows a QString or QByteArray as
 * quoted text and a QStringList as a braced list of quoted items.
 */
#pragma once

// Lets GoogleTest print Qt text and lists readably in failure messages.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    // An empty list prints as {}.
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", " : "") << '"' << list.at(i).toStdString() << '"';
    *out << '}';
}
