/*
 * Casts the target to the message interface at run time; a null target, or one without it, leaves
 * Result at 0.
 */
#include "Messages.h"

#include <QObject>

namespace Messages {

qintptr send(QObject *target, quint32 msg, qintptr wParam, qintptr lParam)
{
    TMessage message{msg, wParam, lParam, 0};
    if (auto *handler = dynamic_cast<TMessageTarget *>(target))
        handler->Dispatch(message);
    return message.Result;
}

} // namespace Messages
