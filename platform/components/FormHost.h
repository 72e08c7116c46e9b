#pragma once

#include <QString>
#include <exception>

class TForm;

// What windows and controls ask of the application object that owns them:
// which form is the main one, and where their handlers' errors go. They
// know the application only by this face, so that it may know them.
class FormHost
{
public:
    // The application object while it exists.
    static FormHost *current();

    virtual TForm *MainForm() const = 0;
    // Whether the platform lets a program place its own windows on the
    // screen; where it does not, secondary windows show inside the main one.
    virtual bool PlacesWindows() const = 0;

    // The standard error display: a message box with the error's text,
    // queued so it never opens inside paint or pointer handling.
    virtual void handleException(const std::exception &error) = 0;
    virtual void handleError(const QString &text) = 0;

    // Runs f, sending whatever it throws to the error display. Every
    // handler boundary runs through here, so no exception ever unwinds
    // through the toolkit's own frames.
    template <class F> static void guard(F &&f)
    {
        try {
            f();
        } catch (const std::exception &e) {
            current()->handleException(e);
        } catch (...) {
            current()->handleError(QStringLiteral("Unknown error"));
        }
    }

protected:
    FormHost();
    ~FormHost();
};
