/*
 * Gets an answer to a message box request by one of three paths: once dismissAll() has run, the
 * request is answered without a box; otherwise an installed handler answers it; otherwise a
 * QMessageBox runs modally. Icons and buttons are translated to the toolkit's values on the way
 * in, and the pressed button back on the way out. Each real box is listed while its exec() runs,
 * which is how dismissAll() reaches it.
 */
#include "SystemDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdio>

namespace {

// Built on first use and returned by reference, so the setter assigns through the same object that
// messageBox() calls.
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

// The order counts: Request::defaultButton is an index into this list, and dismissButton() takes
// its last entry. For YesNo, index 1 is No, which is also the dismissing answer.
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

bool dismissing = false;
QList<QPointer<QMessageBox>> openBoxes;

// The button that dismisses a box: its last one.
QMessageBox::StandardButton dismissButton(SystemDialogs::Buttons buttons) { return buttonsOf(buttons).last(); }

// Nobody may be left to read a dismissed box: its text is kept on standard error.
void keepText(const QString &caption, const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
}

} // namespace

void SystemDialogs::dismissAll()
{
    // Set before the boxes are closed, so that a request made while they close is answered at once
    // instead of opening another box.
    dismissing = true;
    for (const QPointer<QMessageBox> &box : std::as_const(openBoxes)) {
        if (!box)
            continue;
        keepText(box->windowTitle(), box->text());
        // The box's exec() returns this code only when control gets back to messageBox(), so the
        // list does not shrink under this loop.
        box->done(box->property("dismissButton").toInt());
    }
}

SystemDialogs::Answer SystemDialogs::messageBox(const Request &request)
{
    if (dismissing) {
        keepText(request.caption, request.text);
        return fromQt(dismissButton(request.buttons));
    }
    if (boxHandler())
        return boxHandler()(request);

    QMessageBox box(toQt(request.icon), request.caption, request.text);
    const auto buttons = buttonsOf(request.buttons);
    for (auto b : buttons)
        box.addButton(b);
    // An index outside the list leaves the default to the toolkit: for YesNo, 1 picks No and 2
    // picks nothing.
    if (request.defaultButton >= 0 && request.defaultButton < buttons.size()) {
        box.setDefaultButton(buttons[request.defaultButton]);
        if (buttons.contains(QMessageBox::Cancel))
            box.setEscapeButton(QMessageBox::Cancel);
    }
    if (request.foregroundTopmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    if (request.foregroundTopmost) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    // dismissAll() sees only the box, not the request, so the box carries its dismissing button
    // with it.
    box.setProperty("dismissButton", int(dismissButton(request.buttons)));
    openBoxes.append(&box);
    const int answer = box.exec();
    openBoxes.removeAll(&box);
    return fromQt(answer);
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
