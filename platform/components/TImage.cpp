/*
 * Paints a picture at its own size, stretched or centred. The picture's change callback and
 * SetAutoSize both end in pictureChanged, which sets the bounds again when AutoSize is on and then
 * repaints.
 */
#include "TImage.h"

#include "AccessibleControl.h"

#include "TPicture.h"

#include <QPainter>

TImage::TImage(QWidget *parent) : TControl(parent), m_picture(new TPicture(this))
{
    m_picture->SetOnChange([this] { pictureChanged(); });
    SetBounds(0, 0, 105, 105);
}

void TImage::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    pictureChanged();
}

void TImage::SetStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void TImage::SetCenter(bool center)
{
    m_center = center;
    update();
}

bool TImage::CanAutoSize(int &newWidth, int &newHeight)
{
    // Without a picture of some width and height the proposed size stands, so the control does not
    // shrink to nothing.
    if (m_picture->Width() > 0 && m_picture->Height() > 0) {
        newWidth = m_picture->Width();
        newHeight = m_picture->Height();
    }
    return true;
}

void TImage::pictureChanged()
{
    if (m_autoSize)
        SetBounds(Left(), Top(), Width(), Height());
    update();
}

void TImage::Paint(QPainter &p)
{
    if (!m_picture->HasGraphic())
        return;
    const QImage &image = m_picture->Image();
    // Stretch wins over Center. A 50 by 30 image centred in 105 by 105 starts at (27, 37); a
    // larger one starts at negative offsets.
    QRect target(QPoint(0, 0), image.size());
    if (m_stretch)
        target = rect();
    else if (m_center)
        target.moveTopLeft(QPoint((width() - image.width()) / 2, (height() - image.height()) / 2));
    p.drawImage(target, image);
}

QAccessibleInterface *TImage::CreateAccessible(QWidget *)
{
    // The window names what a picture shows; a picture it leaves unnamed is still found.
    return new AccessibleControl(this, QAccessible::Graphic, [] { return tr("Picture"); });
}
