#pragma once

#include <QString>
#include <functional>

class QWidget;

// The system message box and beep, behind a seam that tests can answer.
class SystemDialogs
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, RetryCancel, YesNo };
    enum class Answer { Ok, Cancel, Retry, Yes, No };

    struct Request
    {
        QString text;
        QString caption;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        int defaultButton = 0; // index among the buttons, 0 = first
        bool foregroundTopmost = false;
    };

    using BoxHandler = std::function<Answer(const Request &)>;

    static Answer messageBox(const Request &request);
    static void beep();

    // From now on no box waits for a person: each open one is dismissed,
    // each later one answers at once as dismissed (Cancel, No, or OK when
    // it has no other button) and its text goes to standard error. For a
    // program that the system asked to end.
    static void dismissAll();

    // Replaces the real box (and beep) for tests; an empty handler restores it.
    static void setBoxHandler(BoxHandler handler);
    static void setBeepHandler(std::function<void()> handler);
};
