#pragma once

#include "TForm.h"

// The window that fuzzed layout data describes; its handlers do nothing.
class TFuzzForm : public TForm
{
    Q_OBJECT

public:
    TFuzzForm();
};
