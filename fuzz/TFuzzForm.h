#pragma once

#include "TForm.h"

// The window that fuzzed layout data describes; its handlers do nothing.
class TFuzzForm : public TForm
{
    Q_OBJECT

public:
    Q_INVOKABLE void FormCreate(QObject *) { }
    Q_INVOKABLE void ButtonClick(QObject *) { }
    Q_INVOKABLE void Timer1Timer(QObject *) { }
};
