#pragma once

class QWidget;

// Receives the start-up marks the programs set and every idle moment.
// Installed only while start-up is measured; without it a mark costs a
// pointer test.
class StartupMarks
{
public:
    // `window`, about to be shown, is to be timed once it has painted and
    // the loop is idle again.
    virtual void await(const char *mark, QWidget *window) = 0;
    // The event queue has emptied, paints included.
    virtual void idleMoment() = 0;

protected:
    ~StartupMarks() = default;
};
