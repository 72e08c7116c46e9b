#include "TabOrder.h"

#include "TControl.h"

#include <algorithm>

namespace {

QList<TControl *> orderedControls(QWidget *parent)
{
    QList<TControl *> controls;
    for (QObject *child : parent->children())
        if (auto *c = qobject_cast<TControl *>(child); c && !c->isWindow())
            controls.append(c);
    std::stable_sort(controls.begin(), controls.end(), [](const TControl *a, const TControl *b) {
        const unsigned ka = static_cast<unsigned>(a->TabOrder()); // -1 sorts last
        const unsigned kb = static_cast<unsigned>(b->TabOrder());
        return ka < kb;
    });
    return controls;
}

void collect(QWidget *parent, QList<QWidget *> &chain)
{
    for (TControl *control : orderedControls(parent)) {
        QWidget *target = control->focusTarget();
        // Also controls without a tab stop now: a radio button gains one
        // when it is checked, and must then sit at its place in the chain.
        if (target->focusPolicy() != Qt::NoFocus)
            chain.append(target);
        collect(control, chain);
    }
}

} // namespace

namespace TabOrder {

QWidget *apply(QWidget *container)
{
    QList<QWidget *> chain;
    collect(container, chain);
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    const auto first = std::find_if(chain.cbegin(), chain.cend(),
                                    [](const QWidget *w) { return w->focusPolicy() & Qt::TabFocus; });
    return first == chain.cend() ? nullptr : *first;
}

} // namespace TabOrder
