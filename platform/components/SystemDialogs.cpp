/*
 * Turns a toolkit-neutral request into an application-modal QMessageBox and the pressed button
 * back into an Answer. messageBox() first offers the request to an installed handler and builds a
 * real box only when there is none; beep() chooses in the same way. The two handlers are shared by
 * the whole process and stay in force until a setter replaces them.
 */
#include "SystemDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Returned by reference so that the setter can assign through it. The local static is built on
// first use, so a call during static initialization still finds a valid, empty handler.
SystemDialogs::BoxHandler &boxHandler()
{
    static SystemDialogs::BoxHandler handler;
    return handler;
}

std::function<void()> &beepHandler()
{
    static std::function<void()> handler;
    return handler;
}

QMessageBox::Icon toQt(SystemDialogs::Icon icon)
{
    switch (icon) {
    case SystemDialogs::Icon::Information:
        return QMessageBox::Information;
    case SystemDialogs::Icon::Warning:
        return QMessageBox::Warning;
    case SystemDialogs::Icon::Error:
        return QMessageBox::Critical;
    case SystemDialogs::Icon::Question:
        return QMessageBox::Question;
    case SystemDialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The order matters: defaultButton in the request is an index into this list. YesNo with
// defaultButton 1 makes No the default, wherever the desktop's style places that button.
QList<QMessageBox::StandardButton> buttonsOf(SystemDialogs::Buttons buttons)
{
    switch (buttons) {
    case SystemDialogs::Buttons::OkCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case SystemDialogs::Buttons::RetryCancel:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    case SystemDialogs::Buttons::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case SystemDialogs::Buttons::Ok:
        break;
    }
    return {QMessageBox::Ok};
}

SystemDialogs::Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return SystemDialogs::Answer::Ok;
    case QMessageBox::Retry:
        return SystemDialogs::Answer::Retry;
    case QMessageBox::Yes:
        return SystemDialogs::Answer::Yes;
    case QMessageBox::No:
        return SystemDialogs::Answer::No;
    default:
        return SystemDialogs::Answer::Cancel;
    }
}

} // namespace

SystemDialogs::Answer SystemDialogs::messageBox(const Request &request)
{
    if (boxHandler())
        return boxHandler()(request);

    QMessageBox box(toQt(request.icon), request.caption, request.text);
    const auto buttons = buttonsOf(request.buttons);
    for (auto b : buttons)
        box.addButton(b);
    if (request.defaultButton >= 0 && request.defaultButton < buttons.size()) {
        box.setDefaultButton(buttons[request.defaultButton]);
        if (buttons.contains(QMessageBox::Cancel))
            box.setEscapeButton(QMessageBox::Cancel);
    }
    if (request.foregroundTopmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Qt applies a change of modality only when a window is next shown, so this comes before the
    // early show() below.
    box.setWindowModality(Qt::ApplicationModal);
    if (request.foregroundTopmost) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    return fromQt(box.exec());
}

void SystemDialogs::beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

void SystemDialogs::setBoxHandler(BoxHandler handler) { boxHandler() = std::move(handler); }

void SystemDialogs::setBeepHandler(std::function<void()> handler) { beepHandler() = std::move(handler); }
