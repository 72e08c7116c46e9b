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

void collect(QWidget *parent, QList<TControl *> &chain)
{
    for (TControl *control : orderedControls(parent)) {
        // Also controls without a tab stop now: a radio button gains one
        // when it is checked, and must then sit at its place in the chain.
        if (control->FocusTarget()->focusPolicy() != Qt::NoFocus)
            chain.append(control);
        collect(control, chain);
    }
}

// Chains the controls themselves with what they wrap: a wrapper left at its
// place in creation order would stop Tab there and pass the focus on to the
// widget it wraps. The toolkit chains only widgets that take the focus, so
// wrappers take it while they are chained; setting a wrapper's policy sets
// its wrapped widget's too, which is therefore put back after.
void link(const QList<TControl *> &chain)
{
    struct Lifted
    {
        TControl *control;
        QWidget *target;
        Qt::FocusPolicy targetPolicy;
    };
    QList<Lifted> lifted;
    for (TControl *control : chain)
        if (control->FocusTarget() != control && control->focusPolicy() == Qt::NoFocus) {
            lifted.append({control, control->FocusTarget(), control->FocusTarget()->focusPolicy()});
            control->setFocusPolicy(Qt::TabFocus);
        }
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    for (const Lifted &l : lifted) {
        l.control->setFocusPolicy(Qt::NoFocus);
        l.target->setFocusPolicy(l.targetPolicy);
    }
}

} // namespace

namespace TabOrder {

QWidget *apply(QWidget *container)
{
    QList<TControl *> chain;
    collect(container, chain);
    link(chain);
    for (TControl *control : chain)
        if (control->FocusTarget()->focusPolicy() & Qt::TabFocus)
            return control->FocusTarget();
    return nullptr;
}

} // namespace TabOrder
