#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>

// A naming template with its tokens filled, each character knowing where it came from: the
// template's own text or the value of one token. A file name that cannot be used is traced to
// the template or the naming field that brought the fault in, through the very fill that made it.
namespace zv {

enum class NamingSource { templateText, show, idt, odt, note, version, date, time, index };

struct NamingToken {
    QStringView text;
    NamingSource source;
    // A LUT's description fills it too; a file name fills every token.
    bool fillsDescription;
};

// The tokens in the order they are filled. Each step works on the result of the step before, so a
// value that holds a later token is filled by that later step; an earlier token stays as text.
inline constexpr std::array<NamingToken, 8> kNamingTokens{{
    {u"{show}", NamingSource::show, true},
    {u"{idt}", NamingSource::idt, true},
    {u"{odt}", NamingSource::odt, true},
    {u"{note}", NamingSource::note, true},
    {u"{version}", NamingSource::version, true},
    {u"{date}", NamingSource::date, false},
    {u"{time}", NamingSource::time, false},
    {u"{index}", NamingSource::index, false},
}};

class FilledTemplate {
public:
    explicit FilledTemplate(const QString& templateText);

    // Every occurrence of the token, in any letter case, becomes the value, which comes from the
    // source.
    void replace(QStringView token, const QString& value, NamingSource source);
    // As a file name is tidied: "__" becomes "_" until none is left, and every "_" and "-" at
    // either end goes. A collapsed pair keeps the source of its first character.
    void tidyAsFileName();

    const QString& text() const { return m_text; }
    // Where the character at index (a UTF-16 unit of text()) came from.
    NamingSource sourceAt(qsizetype index) const { return m_sources.at(index); }

private:
    QString m_text;
    QList<NamingSource> m_sources; // one per UTF-16 unit of m_text
};

} // namespace zv
