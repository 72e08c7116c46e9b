/*
 * Declares an icon engine that stores a maker function and forwards to the icon it returns.
 */
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <functional>

// An icon made only when something first needs its pixels or sizes.
class DeferredIconEngine : public QIconEngine
{
public:
    using Maker = std::function<QIcon()>;

    explicit DeferredIconEngine(Maker maker);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    // Has to make the icon to answer.
    bool isNull() override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    const QIcon &icon();

    // Kept after use because clone() passes it on, so whatever it captures lives on with it.
    Maker m_maker;
    QIcon m_icon;
    // Separate from m_icon, since a null icon is a valid result.
    bool m_made = false;
};
