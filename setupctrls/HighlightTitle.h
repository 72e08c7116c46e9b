#pragma once

#include <QString>

// The two forms a highlight's title takes besides itself.
namespace HighlightTitle {

// The title without any '&' (a doubled "&&" goes entirely).
QString display(const QString &title);

// The title reduced to an identifier, the stem of menu entry names:
// leading characters up to the first ASCII letter or '_' go, and after it
// everything but ASCII letters, digits and '_'.
QString makeIdentifier(const QString &title);

} // namespace HighlightTitle
