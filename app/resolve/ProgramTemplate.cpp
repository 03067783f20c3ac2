/*
 * Loads program templates from the application's Qt resources, expands their include markers once
 * when a template is built, and splices named values into the remaining markers when it is
 * rendered. Includes are replaced recursively by the trimmed text of the named template, while
 * every other marker is written back unchanged for render() to find. set() fills one map of texts
 * and one of numbers, and render() looks up each literal, base64 or int marker in the map of its
 * kind, so a text set under a name never satisfies an int marker of that name.
 */
#include "app/resolve/ProgramTemplate.h"

#include <QFile>
#include <QRegularExpression>

namespace zv {

namespace {

QString templateText(const QString& name) {
    // The template name becomes part of a resource path, so any template that is not built into
    // the resources stops the application.
    QFile file(QStringLiteral(":/zv/resolve/programs/") + name + QStringLiteral(".py.in"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing program template %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

const QRegularExpression& markerPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\{\{(include|literal|base64|int):([A-Za-z_]+)\}\})"));
    return pattern;
}

// Replaces every marker of the given forms by what `value` makes of its form and name.
template <typename Value> QString replaceMarkers(const QString& text, Value&& value) {
    // Copies the text between matches and appends what value makes of each match: "a{{int:n}}b"
    // with n set to 3 becomes "a3b".
    QString result;
    qsizetype copied = 0;
    auto matches = markerPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        result += QStringView(text).sliced(copied, match.capturedStart() - copied);
        result += value(match.captured(1), match.captured(2));
        copied = match.capturedEnd();
    }
    result += QStringView(text).sliced(copied);
    return result;
}

QString expandIncludes(const QString& text) {
    return replaceMarkers(text, [](const QString& form, const QString& name) {
        if (form == QLatin1String("include"))
            return expandIncludes(templateText(name).trimmed());
        // Rebuilds the marker as it was, leaving it for render() to fill.
        return QStringLiteral("{{") + form + QLatin1Char(':') + name + QStringLiteral("}}");
    });
}

} // namespace

ProgramTemplate ProgramTemplate::named(const QString& name) {
    return ProgramTemplate(templateText(name));
}

ProgramTemplate::ProgramTemplate(const QString& text) : m_text(expandIncludes(text)) {}

ProgramTemplate& ProgramTemplate::set(const QString& name, const QString& text) {
    m_texts.insert(name, text);
    return *this;
}

ProgramTemplate& ProgramTemplate::set(const QString& name, int number) {
    m_numbers.insert(name, number);
    return *this;
}

QString ProgramTemplate::render() const {
    return replaceMarkers(m_text, [this](const QString& form, const QString& name) {
        if (form == QLatin1String("int") && m_numbers.contains(name))
            return QString::number(m_numbers.value(name));
        if (form == QLatin1String("literal") && m_texts.contains(name))
            return pythonLiteralText(m_texts.value(name));
        if (form == QLatin1String("base64") && m_texts.contains(name))
            return base64Utf8(m_texts.value(name));
        // qFatal does not return, so a missing value never reaches the program's text.
        qFatal("program template: no value for {{%s:%s}}", qPrintable(form), qPrintable(name));
    });
}

QString pythonLiteralText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QLatin1String("\\\\");
            break;
        case u'\'':
            escaped += QLatin1String("\\'");
            break;
        case u'"':
            escaped += QLatin1String("\\\"");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case u'\0':
            // Python refuses a program that holds a NUL.
            escaped += QLatin1String("\\x00");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString base64Utf8(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace zv
