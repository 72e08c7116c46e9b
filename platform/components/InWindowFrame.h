#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;
class TForm;

// The frame of a window shown inside the main window, where the platform
// lets no program place its own windows: a border to resize it by, and a
// title bar with the caption and a close box to move it by. It holds one
// form and follows the form's size and caption; places given to it are
// screen points, kept inside the window that holds it.
class InWindowFrame : public QWidget
{
    Q_OBJECT

public:
    // Takes form in, at the same outer place on the screen it had.
    InWindowFrame(TForm *form, QWidget *host);

    TForm *Form() const { return m_form; }
    // The border and title bar around a form, as a window manager's frame.
    static QMargins margins(const QWidget *form);

    // The whole frame on the screen.
    QRect Outer() const;
    // The frame's top-left corner to a screen point, moved as little as
    // needed to keep the whole frame inside its window.
    void MoveOuterTo(const QPoint &screenPoint);

    // Takes the form's size again, and its caption.
    void FollowForm();
    // Drawn as the window that has the keyboard, or not.
    void SetActive(bool active);

    // What a pointer press at a point of the frame grabs: the title bar
    // moves the frame; an edge or a corner moves those edges.
    enum Grip { None = 0, Left = 1, Right = 2, Bottom = 4, Move = 8 };
    static int gripAt(const QPoint &point, const QSize &frame, const QMargins &margins);
    // The frame's rectangle when a grip is dragged by delta, its inside
    // kept at least minimumInside.
    static QRect dragged(const QRect &frame, int grip, const QPoint &delta, const QSize &minimumInside,
                         const QMargins &margins);
    // A rectangle of that size at topLeft moved as little as needed into area.
    static QPoint keptInside(const QPoint &topLeft, const QSize &size, const QSize &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect titleRect() const;

    QPointer<TForm> m_form;
    QToolButton *m_closeBox;
    bool m_active = false;
    int m_grip = None;
    QPoint m_pressedAt;
    QRect m_pressedFrame;
};
