#pragma once

#include <QHash>
#include <QString>

namespace zv {

// The text of a generated Python program with values spliced in. A template marks each place
// with the form the value takes there, so a value can never be placed the wrong way:
//   "{{literal:name}}"  inside a string literal: the text escaped so it can never end the literal
//   "{{base64:name}}"   inside a string literal that the program decodes: base64 of UTF-8
//   {{int:name}}        a plain decimal integer
//   {{include:piece}}   the text of another template (shared pieces such as the library loader)
class ProgramTemplate {
public:
    // The template "<name>.py.in" among the bridge's programs.
    static ProgramTemplate named(const QString& name);

    // A template from text; its includes are taken from the bridge's programs.
    explicit ProgramTemplate(const QString& text);

    ProgramTemplate& set(const QString& name, const QString& text);
    ProgramTemplate& set(const QString& name, int number);

    // The program. A marker without a value is a programming error and stops the application.
    QString render() const;

private:
    QString m_text;
    QHash<QString, QString> m_texts;
    QHash<QString, int> m_numbers;
};

// The text escaped for the inside of a Python string literal of either quote: backslashes doubled,
// both quotes escaped, line feed, carriage return and NUL written as escapes.
QString pythonLiteralText(const QString& text);

// The text's UTF-8 bytes in standard base64 with padding.
QString base64Utf8(const QString& text);

} // namespace zv
