#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

// The texts a person sees in the application's windows, or a screen reader
// says: window titles, the components' captions, titles, lines and items,
// the toolkit widgets' texts, tool tips, accessible names and descriptions
// (also those only an accessible interface gives),
// and what text boxes show, a line each. Hidden windows count: what they
// will show is built already.
namespace VisibleTexts {

inline void addLines(QStringList &texts, const QString &text)
{
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\\n\\r\\x{2029}\\x{2028}]"))))
        if (!line.trimmed().isEmpty())
            texts.append(line.trimmed());
}

inline void collect(const QObject *object, QStringList &texts)
{
    for (const char *name : {"Caption", "Title", "Lines", "Hint", "SimpleText", "Items", "Text"}) {
        const QVariant value = object->metaObject()->indexOfProperty(name) >= 0 ? object->property(name) : QVariant();
        addLines(texts, value.toStringList().join(u'\n'));
    }
    if (const auto *widget = qobject_cast<const QWidget *>(object)) {
        if (widget->isWindow())
            addLines(texts, widget->windowTitle());
        addLines(texts, widget->toolTip());
        addLines(texts, widget->accessibleName());
        addLines(texts, widget->accessibleDescription());
        // Names a component gives a screen reader itself, not through
        // accessibleName(): the circles, pictures and jumpers.
        if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget))) {
            addLines(texts, face->text(QAccessible::Name));
            addLines(texts, face->text(QAccessible::Description));
        }
    }
    if (const auto *label = qobject_cast<const QLabel *>(object))
        addLines(texts, label->text());
    if (const auto *button = qobject_cast<const QAbstractButton *>(object))
        addLines(texts, button->text());
    if (const auto *box = qobject_cast<const QGroupBox *>(object))
        addLines(texts, box->title());
    if (const auto *edit = qobject_cast<const QTextEdit *>(object))
        addLines(texts, edit->toPlainText());
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(object))
        addLines(texts, edit->toPlainText());
    for (const QObject *child : object->children())
        collect(child, texts);
}

// The locale a translation test installs its catalogues for, set before
// the application starts; the first pass shows English all the same, as
// nothing is installed yet.
inline void chooseGerman()
{
    qputenv("LANGUAGE", "de");
    qputenv("LANG", "de_DE.UTF-8");
}

inline QStringList ofAllWindows()
{
    QStringList texts;
    for (const QWidget *window : QApplication::topLevelWidgets())
        collect(window, texts);
    return texts;
}

// The texts of `translated` that are the same as one of `english`: left
// untranslated. Texts without a word and the names on `kept` (proper
// names, the same in every language) are left out.
inline QStringList leftInEnglish(const QStringList &english, const QStringList &translated, const QStringList &kept)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList left;
    for (const QString &text : translated)
        if (english.contains(text) && text.contains(word) && !kept.contains(text) && !left.contains(text))
            left.append(text);
    return left;
}

} // namespace VisibleTexts
