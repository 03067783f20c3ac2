/*
 * Reads a .cube file through QFile for the demo, keeping only the LUT_3D_SIZE line and entry lines
 * of three numbers, stored as doubles. Reading stops at the first line that is neither a skipped
 * line nor three numbers. At the end, the size must be at least 2 and there must be exactly size³
 * entries.
 */
#include "testing/demo/CubeFile.h"

#include <QFile>

namespace zv::demo {

CubeFile CubeFile::read(const QString& path) {
    CubeFile cube;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        cube.error = path + QStringLiteral(": cannot be read");
        return cube;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        // simplified trims the line and collapses each run of inner white space to one space, so
        // splitting on ' ' yields the fields.
        const QString line = QString::fromUtf8(file.readLine()).simplified();
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ++lineNumber;
        if (fields.size() == 2 && fields[0] == QLatin1String("LUT_3D_SIZE")) {
            // toInt gives 0 for text that is not a number, and the final size check then reports
            // it.
            cube.size = fields[1].toInt();
            continue;
        }
        // Keyword lines (TITLE, DOMAIN_MIN, ...), comments and blank lines carry no entry.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.front().isLetter())
            continue;
        std::array<double, 3> entry{};
        bool numbers = fields.size() == 3;
        for (std::size_t c = 0; c < 3 && numbers; ++c)
            entry[c] = fields[static_cast<qsizetype>(c)].toDouble(&numbers);
        if (!numbers) {
            cube.error = QStringLiteral("%1, line %2: not three numbers").arg(path).arg(lineNumber);
            return cube;
        }
        cube.entries.push_back(entry);
    }
    const auto expected = static_cast<std::size_t>(cube.size) * cube.size * cube.size;
    if (cube.size < 2)
        cube.error = path + QStringLiteral(": no LUT_3D_SIZE of 2 or more");
    else if (cube.entries.size() != expected)
        cube.error = QStringLiteral("%1: %2 entries where LUT_3D_SIZE %3 needs %4")
                         .arg(path)
                         .arg(cube.entries.size())
                         .arg(cube.size)
                         .arg(expected);
    return cube;
}

} // namespace zv::demo
