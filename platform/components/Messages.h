#pragma once

#include <QtGlobal>

class QObject;

// Window messages the controls exchange, delivered synchronously: the
// handler has run when send() returns.
namespace Messages {

inline constexpr quint32 WM_OPENFIRSTHIGHLIGHT = 0x0400 + 162; // 0x04A2
inline constexpr quint32 CM_MOUSEENTER = 0xB013;
inline constexpr quint32 CM_MOUSELEAVE = 0xB014;

// WParam of a pointer notification that one highlight passes on to its linked ones.
inline constexpr qintptr kPropagated = 1;

} // namespace Messages

struct TMessage
{
    quint32 Msg = 0;
    qintptr WParam = 0;
    qintptr LParam = 0;
    qintptr Result = 0;
};

// Implemented by every object that answers window messages.
class TMessageTarget
{
public:
    virtual ~TMessageTarget() = default;
    virtual void Dispatch(TMessage &message) = 0;
};

namespace Messages {

// Delivers the message to target (ignored when target answers no messages)
// and returns its result.
qintptr send(QObject *target, quint32 msg, qintptr wParam = 0, qintptr lParam = 0);

} // namespace Messages
