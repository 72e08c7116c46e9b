#include "ClientFit.h"

#include "TForm.h"

namespace {

QList<TControl *> visibleControls(QWidget *client)
{
    QList<TControl *> controls;
    for (QObject *child : client->children())
        if (auto *c = qobject_cast<TControl *>(child); c && !c->isWindow() && c->Visible())
            controls.append(c);
    return controls;
}

} // namespace

namespace ClientFit {

void fitToControls(TForm &form)
{
    QWidget *client = form.ClientArea();
    // A hidden form gets no resize events: aligned controls may still have
    // the widths of an earlier client size.
    TControl::Realign(client);
    const QList<TControl *> controls = visibleControls(client);
    if (controls.isEmpty())
        return;
    QRect box;
    for (const TControl *c : controls)
        box |= c->geometry();
    for (TControl *c : controls)
        c->SetBounds(c->Left() - box.left(), c->Top() - box.top(), c->Width(), c->Height());
    form.SetClientWidth(box.width());
    form.SetClientHeight(box.height());
    TControl::Realign(client);
}

} // namespace ClientFit
