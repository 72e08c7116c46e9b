#pragma once

#include <functional>

class TButton;
class TControl;
class TMemo;

// A calibration display of the host. Each field reads the place where the
// host keeps the object, so the runner always uses the object the host holds
// at that moment; an empty field, or one that yields null, is skipped.
struct TCalibDisplay
{
    // One line per channel: line n shows channel n. A pass replaces lines, it
    // never adds them, so the host fills in a line for every channel first.
    std::function<TMemo *()> StatusLines;
    // Shows "Stop" while a run is in progress and "Start" after it.
    std::function<TButton *()> RunButton;
    // Hidden at every pass.
    std::function<TControl *()> HiddenControl;
};
