/*
 * Declares a plain-text box over a QPlainTextEdit, whose text can be reached as one string or as a
 * list of lines.
 */
#pragma once

#include "TControl.h"

class QPlainTextEdit;

// A multi-line text box; Lines holds its text one entry per line.
class TMemo : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(Ctl::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)

public:
    explicit TMemo(QWidget *parent = nullptr);

    // An empty text gives an empty list, not a list with one empty line.
    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    QString Text() const;
    // Turns each CR LF pair into a single LF first.
    void SetText(const QString &text);
    void Clear();
    void AddLine(const QString &line);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    Ctl::TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(Ctl::TScrollStyle style);

private:
    QPlainTextEdit *m_edit;
    Ctl::TScrollStyle m_scrollBars = Ctl::TScrollStyle::ssNone;
};
