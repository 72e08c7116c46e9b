#include "AppStyle.h"

#include "DeferredIconEngine.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOptionFrame>
#include <QThread>
#include <bit>
#include <iterator>
#include <memory>

namespace {

// The look's numbers in a row, joined without parsing a format: a window
// draws its edit boxes by the dozen in its first frame. The ratio goes in
// by its bits, so that every ratio has a key of its own.
QString cacheKey(const QStyleOptionFrame &frame, qreal pixelRatio)
{
    const qint64 numbers[] = {frame.rect.width(),       frame.rect.height(),  int(frame.state),
                              frame.palette.cacheKey(), frame.lineWidth,      frame.midLineWidth,
                              int(frame.features),      int(frame.direction), std::bit_cast<qint64>(pixelRatio)};
    QString key = QStringLiteral("varn-edit-panel");
    key.reserve(key.size() + int(std::size(numbers)) * 12);
    for (const qint64 number : numbers) {
        key += u':';
        key += QString::number(number);
    }
    return key;
}

} // namespace

AppStyle::AppStyle(QStyle *base) : QProxyStyle(base) { }

bool AppStyle::cacheable(PrimitiveElement element, const QStyleOption *option, const QPainter *painter,
                         const QWidget *widget)
{
    if (element != PE_PanelLineEdit || !qstyleoption_cast<const QStyleOptionFrame *>(option) || !painter)
        return false;
    // Pixmaps and their cache belong to the GUI thread; an image painted
    // elsewhere gets a fresh drawing.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return false;
    // A copy is the same as a fresh drawing only where the painter merely
    // moves things and blends them as usual.
    if (painter->transform().type() > QTransform::TxTranslate
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() < 1.0)
        return false;
    // Styles draw the panels inside combo and spin boxes differently.
    const QWidget *parent = widget ? widget->parentWidget() : nullptr;
    return !qobject_cast<const QComboBox *>(parent) && !qobject_cast<const QAbstractSpinBox *>(parent);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (!cacheable(element, option, painter, widget) || option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const auto &frame = *qstyleoption_cast<const QStyleOptionFrame *>(option);
    const qreal pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QString key = cacheKey(frame, pixelRatio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        panel = QPixmap(frame.rect.size() * pixelRatio);
        panel.setDevicePixelRatio(pixelRatio);
        panel.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = frame;
        atOrigin.rect.moveTo(0, 0);
        QPainter onPanel(&panel);
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPanel, widget);
        onPanel.end();
        QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(frame.rect.topLeft(), panel);
}

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // The option and widget only tell the look; what the icon is made from
    // must outlive the call.
    const std::shared_ptr<const QStyleOption> optionKept = option ? std::make_shared<QStyleOption>(*option) : nullptr;
    const QPointer<const QWidget> widgetKept(widget);
    const QPointer<const AppStyle> self(this);
    return QIcon(new DeferredIconEngine([self, icon, optionKept, widgetKept]() {
        return self ? self->QProxyStyle::standardIcon(icon, optionKept.get(), widgetKept.data()) : QIcon();
    }));
}
