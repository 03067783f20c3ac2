#pragma once

#include <QString>
#include <QVariant>
#include <ostream>

// Readable failure messages for the Qt types the tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << value.metaType().name() << '(' << value.toString().toStdString() << ')';
}
