/*
 * Fills a template's tokens while keeping one source per character in step with the text. Each
 * replace rebuilds text and sources together, and tidying removes the same positions from both, so
 * sourceAt stays valid.
 */
#include "app/capture/FilledTemplate.h"

namespace zv {
namespace {

bool isSeparator(QChar c) {
    return c == u'_' || c == u'-';
}

} // namespace

FilledTemplate::FilledTemplate(const QString& templateText)
    : m_text(templateText), m_sources(templateText.size(), NamingSource::templateText) {}

void FilledTemplate::replace(QStringView token, const QString& value, NamingSource source) {
    QString text;
    QList<NamingSource> sources;
    qsizetype from = 0;
    // Left to right, each match after the end of the one before, as QString::replace finds them.
    for (qsizetype at = m_text.indexOf(token, 0, Qt::CaseInsensitive); at >= 0;
         at = m_text.indexOf(token, from, Qt::CaseInsensitive)) {
        text += QStringView(m_text).sliced(from, at - from);
        sources += m_sources.sliced(from, at - from);
        text += value;
        // Every character of the value takes the token's source: "{show}" filled with "ABC" adds
        // three show entries.
        sources.insert(sources.size(), value.size(), source);
        from = at + token.size();
    }
    if (from == 0)
        return;
    text += QStringView(m_text).sliced(from);
    sources += m_sources.sliced(from);
    m_text = std::move(text);
    m_sources = std::move(sources);
}

void FilledTemplate::tidyAsFileName() {
    // Empty fields leave doubled and dangling separators behind.
    while (m_text.contains(QStringLiteral("__"))) {
        // The scan resumes one past each collapse, so "___" becomes "__" in one pass and the outer
        // loop finishes it.
        for (qsizetype at = m_text.indexOf(QStringLiteral("__")); at >= 0;
             at = m_text.indexOf(QStringLiteral("__"), at + 1)) {
            m_text.remove(at + 1, 1);
            m_sources.remove(at + 1);
        }
    }
    qsizetype begin = 0;
    qsizetype end = m_text.size();
    // One slice trims both lists at once: "-_A_" keeps only "A".
    while (begin < end && isSeparator(m_text[begin]))
        ++begin;
    while (end > begin && isSeparator(m_text[end - 1]))
        --end;
    m_text = m_text.sliced(begin, end - begin);
    m_sources = m_sources.sliced(begin, end - begin);
}

} // namespace zv
