/*
 * Shows a message box through SystemDialogs directly, captioned with the application's display
 * name; errors and notices differ in the icon and in the source of the text.
 */
#include "ErrorBox.h"

#include "SystemDialogs.h"

#include <QApplication>

namespace ErrorBox {

namespace {

void showBox(const QString &text, SystemDialogs::Icon icon)
{
    SystemDialogs::Request box;
    box.text = text;
    box.caption = QApplication::applicationDisplayName();
    box.icon = icon;
    SystemDialogs::messageBox(box);
}

} // namespace

void show(const std::exception &error) { showBox(QString::fromUtf8(error.what()), SystemDialogs::Icon::Error); }

void showNotice(const QString &text) { showBox(text, SystemDialogs::Icon::Information); }

} // namespace ErrorBox
