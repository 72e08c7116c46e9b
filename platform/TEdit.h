/*
 * Declares an edit control that leaves its text to an inner QLineEdit.
 */
#pragma once

#include "TControl.h"

class QLineEdit;

// A single-line edit box.
class TEdit : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)

public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    // 0 means no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);

private:
    QLineEdit *m_edit;
    // Kept apart from the inner box, where a limit of 0 would allow no text.
    int m_maxLength = 0;
};
