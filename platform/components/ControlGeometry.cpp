/*
 * Computes control rectangles from plain numbers, touching no widget. Anchoring treats the
 * horizontal and vertical axes alike, each through anchoredSpan. Alignment makes one pass per
 * align kind, and the rectangle still free shrinks from pass to pass.
 */
#include "ControlGeometry.h"

using Ctl::TAlign;
using Ctl::TAnchorKind;

namespace {

struct Span
{
    int start;
    int size;
};

// When the parent grows from 100 to 120, delta is 20: both edges anchored widens the span by 20,
// the far edge alone shifts it by 20.
Span anchoredSpan(Span ref, int refParent, int parent, bool nearEdge, bool farEdge)
{
    const int delta = parent - refParent;
    if (nearEdge && farEdge)
        return {ref.start, ref.size + delta};
    if (farEdge)
        return {ref.start + delta, ref.size};
    // A reference parent without size has no relative place to keep, and would be a zero divisor
    // below.
    if (nearEdge || refParent <= 0)
        return {ref.start, ref.size};
    // Start 10 and size 20 in a parent of 100 have their centre at 20; in a parent of 200 it moves
    // to 40, so the start becomes 30.
    const double centre = (ref.start + ref.size / 2.0) * parent / refParent;
    return {static_cast<int>(centre - ref.size / 2.0), ref.size};
}

} // namespace

namespace ControlGeometry {

QRect anchored(const QRect &reference, const QSize &referenceParent, const QSize &parent, Ctl::TAnchors anchors)
{
    const Span h = anchoredSpan({reference.x(), reference.width()}, referenceParent.width(), parent.width(),
                                anchors.testFlag(TAnchorKind::akLeft), anchors.testFlag(TAnchorKind::akRight));
    const Span v = anchoredSpan({reference.y(), reference.height()}, referenceParent.height(), parent.height(),
                                anchors.testFlag(TAnchorKind::akTop), anchors.testFlag(TAnchorKind::akBottom));
    return QRect(h.start, v.start, qMax(0, h.size), qMax(0, v.size));
}

QList<QRect> align(const QRect &client, const QList<Aligned> &controls)
{
    QList<QRect> result;
    for (const Aligned &c : controls)
        result.append(c.rect);
    QRect left = client;
    for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (int i = 0; i < controls.size(); ++i) {
            if (controls[i].align != pass)
                continue;
            const QSize size = controls[i].rect.size();
            QRect r;
            switch (pass) {
            case TAlign::alTop:
                r = QRect(left.left(), left.top(), left.width(), size.height());
                left.setTop(left.top() + size.height());
                break;
            case TAlign::alBottom:
                // QRect's bottom is inclusive: a client 100 high from 0 has bottom 99, so a strip
                // of 20 starts at 80 and leaves bottom 79.
                r = QRect(left.left(), left.bottom() + 1 - size.height(), left.width(), size.height());
                left.setBottom(left.bottom() - size.height());
                break;
            case TAlign::alLeft:
                r = QRect(left.left(), left.top(), size.width(), left.height());
                left.setLeft(left.left() + size.width());
                break;
            case TAlign::alRight:
                r = QRect(left.right() + 1 - size.width(), left.top(), size.width(), left.height());
                left.setRight(left.right() - size.width());
                break;
            case TAlign::alClient:
            case TAlign::alNone:
                // Nothing is taken from the free area, so several alClient controls get the same
                // rectangle.
                r = left;
                break;
            }
            result[i] = QRect(r.topLeft(), QSize(qMax(0, r.width()), qMax(0, r.height())));
        }
    }
    return result;
}

} // namespace ControlGeometry
