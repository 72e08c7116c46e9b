/*
 * Derives the display form and the identifier form of a title, using ASCII tests so that accented
 * letters do not count as identifier characters.
 */
#include "HighlightTitle.h"

namespace {

bool isLetterOrUnderscore(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool isIdentifierChar(QChar c) { return isLetterOrUnderscore(c) || (c >= '0' && c <= '9'); }

bool isIdentifier(const QString &s)
{
    if (s.isEmpty() || !isLetterOrUnderscore(s.front()))
        return false;
    for (QChar c : s)
        if (!isIdentifierChar(c))
            return false;
    return true;
}

} // namespace

namespace HighlightTitle {

QString display(const QString &title)
{
    QString result = title;
    result.remove('&');
    return result;
}

QString makeIdentifier(const QString &title)
{
    // An empty title or a valid identifier passes through unchanged. Otherwise "1st Run-A" starts
    // at the "s" and becomes "stRunA", while "123" has no starting character and gives an empty
    // string.
    if (title.isEmpty() || isIdentifier(title))
        return title;
    qsizetype start = 0;
    while (start < title.size() && !isLetterOrUnderscore(title[start]))
        ++start;
    QString result;
    for (qsizetype i = start; i < title.size(); ++i)
        if (i == start || isIdentifierChar(title[i]))
            result.append(title[i]);
    return result;
}

} // namespace HighlightTitle
