#pragma once

#include "TControl.h"

class QStatusBar;

// A status bar with one text panel.
class TStatusBar : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)

public:
    explicit TStatusBar(QWidget *parent = nullptr);

    QString SimpleText() const;
    void SetSimpleText(const QString &text);

private:
    QStatusBar *m_bar;
};
