#pragma once

#include <QString>
#include <stdexcept>

class QObject;
class TForm;

class FormError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Applies a window's layout data (a JSON form description) to a form:
//   {"class": "TMainForm", "name": "MainForm",
//    "properties": {"Caption": "Setup", ...}, "events": {"OnCreate": "FormCreate"},
//    "children": [ {"class": ..., "name": ..., ...}, ... ]}
// Objects are created by class name in the order given; properties are set in
// the order the class declares them; references between components (a
// property holding a component) are resolved once every object exists;
// events are bound to the form's handlers by name; pictures name a file.
// Any fault is a FormError naming the file, the object and the property.
class FormReader
{
public:
    static void load(TForm *form, const QString &path);
    // A text of the layout data as load() shows it on the window named
    // (translated under the window's name), for code that finds a
    // component by its caption.
    static QString text(const QObject *window, const char *source);
};
