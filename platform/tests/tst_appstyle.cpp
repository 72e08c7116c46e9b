/*
 * Tests AppStyle against the Fusion style beneath it, by counting how often the lower style is
 * asked to draw an edit panel or make an icon and by comparing the resulting pixels. CountingStyle
 * tallies such a request and then passes it on. The counts run through a whole test, so the order
 * of the drawing steps matters: later checks build on earlier totals.
 */
#include "AppStyle.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTest>
#include <algorithm>
#include <thread>

namespace {

// Counts what the toolkit's own style draws and makes.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }
    // Mutable because the style calls that count are const.
    mutable int panels = 0;
    mutable int icons = 0;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_PanelLineEdit)
            ++panels;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        ++icons;
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

// Largest difference of any colour channel between two same-sized images.
int largestDifference(const QImage &a, const QImage &b)
{
    // One common format lets the channels be compared alike. The loops below follow the size of a,
    // so b must be no smaller.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            // Pixels (10, 20, 30) and (12, 20, 29) with equal alpha give 2: the largest step, not
            // the sum.
            largest = std::max({largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                                qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

} // namespace

class TestAppStyle : public QObject
{
    Q_OBJECT

private slots:
    // Panels are drawn once per look and size, then copied; a copy must
    // not differ from a fresh drawing.
    void panelsAreDrawnOncePerLook()
    {
        auto *counting = new CountingStyle;
        AppStyle style(counting);
        QLineEdit edit;
        edit.resize(88, 21);
        QStyleOptionFrame option;
        option.initFrom(&edit);
        option.rect = QRect(0, 0, 88, 21);
        option.lineWidth = 1;
        option.state |= QStyle::State_Sunken;

        QImage cached(120, 30, QImage::Format_RGB32), direct(120, 30, QImage::Format_RGB32);
        for (QImage *image : {&cached, &direct})
            image->fill(Qt::lightGray);
        {
            QPainter painter(&cached);
            style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
            // Only the place changes, so the second panel has to come from the first drawing.
            option.rect.moveTo(20, 5);
            style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
        }
        QCOMPARE(counting->panels, 1);
        {
            // Draws the same two panels without AppStyle, which raises the count from 1 to 3.
            QPainter painter(&direct);
            option.rect.moveTo(0, 0);
            counting->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
            option.rect.moveTo(20, 5);
            counting->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
        }
        // A channel may differ by up to 2 of 255, as blending a stored picture can round
        // differently from drawing in place.
        QVERIFY2(largestDifference(cached, direct) <= 2, "a copied panel differs from a drawn one");

        const int before = counting->panels;
        option.state |= QStyle::State_HasFocus; // another look
        QPainter painter(&cached);
        style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
        QCOMPARE(counting->panels, before + 1);
        painter.scale(2, 2); // a copy would not be the same
        style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
        style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
        // One for the focused look and one for each scaled draw: the count goes from 3 to 6.
        QCOMPARE(counting->panels, before + 3);

        // Off the GUI thread, where pixmaps may not be made, each is drawn.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        std::thread worker([&] {
            QImage elsewhere(120, 30, QImage::Format_RGB32);
            QPainter onImage(&elsewhere);
            // No widget is passed, since widgets belong to the GUI thread.
            style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &onImage, nullptr);
            style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &onImage, nullptr);
        });
        // The worker shares the count and the option without a lock, so it must end before the
        // count is read.
        worker.join();
        QCOMPARE(counting->panels, before + 5);
    }

    // A standard icon is made from its files when first drawn, and once.
    void standardIconsAreMadeWhenFirstDrawn()
    {
        auto *counting = new CountingStyle;
        AppStyle style(counting);
        const QIcon icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        // The copy is drawn first and the original afterwards, which shows that both share one
        // made icon.
        const QIcon copy = icon;
        QCOMPARE(counting->icons, 0);
        const QImage drawn = copy.pixmap(QSize(16, 16)).toImage();
        QCOMPARE(counting->icons, 1);
        icon.pixmap(QSize(16, 16));
        QCOMPARE(counting->icons, 1);
        QVERIFY(!icon.isNull());
        // The qualified call goes past the counting override and gets the toolkit's own icon to
        // compare with.
        const QImage direct = counting->QProxyStyle::standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                                  .pixmap(QSize(16, 16))
                                  .toImage();
        QCOMPARE(drawn, direct);
    }
};

QTEST_MAIN(TestAppStyle)
#include "tst_appstyle.moc"
