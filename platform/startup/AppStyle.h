#pragma once

#include <QProxyStyle>

// The application's style, the one the platform would choose, with two
// savings for the first frame:
// - the panels of edit boxes are drawn once per look and size and then
//   copied: a window of a few dozen name boxes would otherwise draw the same
//   antialiased frame for each;
// - standard icons are read from their files when first drawn, not when
//   asked for: a menu bar asks for its overflow button's icon at once, and
//   reading it makes the toolkit load every image-format plugin to probe
//   the file, for a button that a wide window never shows.
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Without a base style, the one the application would have chosen.
    explicit AppStyle(QStyle *base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    static bool cacheable(PrimitiveElement element, const QStyleOption *option, const QPainter *painter,
                          const QWidget *widget);
};
