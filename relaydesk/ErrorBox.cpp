#include "ErrorBox.h"

#include "SystemDialogs.h"

#include <QApplication>

namespace ErrorBox {

void show(const std::exception &error)
{
    SystemDialogs::Request box;
    box.text = QString::fromUtf8(error.what());
    box.caption = QApplication::applicationDisplayName();
    box.icon = SystemDialogs::Icon::Error;
    SystemDialogs::messageBox(box);
}

} // namespace ErrorBox
