#pragma once

#include "TControl.h"

class QLabel;
class QStatusBar;

// A status bar with one text panel, and a field at its right end that the
// panel's messages never cover.
class TStatusBar : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)

public:
    explicit TStatusBar(QWidget *parent = nullptr);

    QString SimpleText() const;
    void SetSimpleText(const QString &text);
    QString PermanentText() const;
    void SetPermanentText(const QString &text);

private:
    QStatusBar *m_bar;
    QLabel *m_permanent = nullptr; // made with the first permanent text
};
