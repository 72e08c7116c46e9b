#pragma once

#include "TControl.h"

class QGroupBox;

// A captioned frame; its controls are its children, placed relative to its
// top-left corner.
class TGroupBox : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TGroupBox(QWidget *parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString &caption);

private:
    QGroupBox *m_frame;
};
