#pragma once

#include "TControl.h"

// A captioned etched frame; its controls are its children, placed relative
// to its top-left corner. The frame line runs through the caption's middle.
class TGroupBox : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TGroupBox(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);

    QAccessibleInterface *CreateAccessible(QWidget *target) override;

protected:
    void Paint(QPainter &canvas) override;

private:
    QString m_caption;
};
