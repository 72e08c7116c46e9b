/*
 * Declares a control that shows one picture of its own. Size questions are answered by the
 * AutoSizing and CanAutoSize overrides, while the stretch and centre flags matter only to Paint.
 */
#pragma once

#include "TControl.h"

class TPicture;
Q_MOC_INCLUDE("TPicture.h")

// Shows a picture; AutoSize takes the picture's size.
class TImage : public TControl
{
    Q_OBJECT
    Q_PROPERTY(TPicture *Picture READ Picture)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)

public:
    explicit TImage(QWidget *parent = nullptr);

    TPicture *Picture() const { return m_picture; }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    bool Center() const { return m_center; }
    void SetCenter(bool center);

    QAccessibleInterface *CreateAccessible(QWidget *target) override;

protected:
    void Paint(QPainter &canvas) override;
    bool AutoSizing() const override { return m_autoSize; }
    bool CanAutoSize(int &newWidth, int &newHeight) override;

private:
    void pictureChanged();

    // Made in the constructor and not replaced afterwards; a new image arrives as a change inside
    // this object, which then calls pictureChanged.
    TPicture *m_picture;
    bool m_autoSize = false;
    // When both are set, this one overrides m_center.
    bool m_stretch = false;
    bool m_center = false;
};
