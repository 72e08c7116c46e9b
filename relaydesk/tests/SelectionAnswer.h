#pragma once

#include <QObject>
#include <QTimer>

// Answers the selection window once it is up: picks a line and presses Go,
// or closes the window when the line is -1.
class SelectionAnswer : public QObject
{
public:
    explicit SelectionAnswer(int line);

    bool seen() const { return m_seen; }

private:
    void answer();

    QTimer m_timer;
    int m_line;
    bool m_seen = false;
};
