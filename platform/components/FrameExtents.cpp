#include "FrameExtents.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// A window manager that answers at all answers within a few milliseconds;
// one that does not must not hold a window back noticeably.
constexpr int kAnswerWaitMs = 100;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Atoms
{
    xcb_atom_t extents = XCB_ATOM_NONE;
    xcb_atom_t request = XCB_ATOM_NONE;
    bool requestSupported = false;
};

bool rootSupports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t wanted)
{
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

// Looked up once: the window manager is not expected to change under a
// running program.
const Atoms &atoms(xcb_connection_t *c, xcb_window_t root)
{
    static const Atoms found = [c, root] {
        Atoms a;
        a.extents = atom(c, "_NET_FRAME_EXTENTS");
        a.request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        a.requestSupported = a.request != XCB_ATOM_NONE && rootSupports(c, root, a.request);
        return a;
    }();
    return found;
}

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

std::optional<QMargins> stated(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || reply->value_len != 4)
        return std::nullopt;
    // Left, right, top, bottom, in the screen's pixels.
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// The frame last stated for a window of each set of flags. A window
// manager frames windows of one kind alike, so a later window of that kind
// (the second popup, say) need not wait for the answer; whatever it then
// states for the window itself replaces this at the first move or resize.
std::map<int, QMargins> &framesByKind()
{
    static std::map<int, QMargins> frames;
    return frames;
}

QMargins inWidgetPixels(const QMargins &device, const QWidget *window)
{
    const qreal ratio = window->devicePixelRatioF();
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio), qRound(device.right() / ratio),
                    qRound(device.bottom() / ratio));
}

// Where the window manager takes the question, the window's native
// window, its root's atoms: what asking needs.
struct Asking
{
    xcb_connection_t *c;
    xcb_window_t id;
    xcb_window_t root;
    const Atoms *atoms;
};

std::optional<Asking> askingFor(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    return Asking{c, id, root, &atoms(c, root)};
}

std::optional<QMargins> knownFor(const Asking &asking, const QWidget *window)
{
    if (const std::optional<QMargins> frame = stated(asking.c, asking.id, asking.atoms->extents))
        return frame;
    const auto known = framesByKind().find(int(window->windowFlags()));
    return known != framesByKind().end() ? std::optional(known->second) : std::nullopt;
}

void sendRequest(const Asking &asking)
{
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = asking.id;
    ask.type = asking.atoms->request;
    xcb_send_event(asking.c, 0, asking.root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&ask));
    xcb_flush(asking.c);
}

// Waits in the event loop for the window manager to state the frame: the
// property's change reaches the toolkit's event queue, which is watched
// here until the answer or the deadline, whichever comes first.
class Answer : public QObject, public QAbstractNativeEventFilter
{
public:
    Answer(QWidget *window, const Asking &asking, std::function<void(std::optional<QMargins>)> answered)
        : QObject(window), m_window(window), m_asking(asking), m_kind(int(window->windowFlags())),
          m_answered(std::move(answered))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        QTimer::singleShot(kAnswerWaitMs, this, [this] { finish(std::nullopt); });
    }
    ~Answer() override
    {
        if (!m_done && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (m_done || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (change->window == m_asking.id && change->atom == m_asking.atoms->extents
            && change->state == XCB_PROPERTY_NEW_VALUE)
            // Answered from the loop, not from inside the toolkit's event handling.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (const auto frame = stated(m_asking.c, m_asking.id, m_asking.atoms->extents))
                        finish(frame);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    void finish(const std::optional<QMargins> &frame)
    {
        if (m_done)
            return;
        m_done = true;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        if (frame)
            framesByKind()[m_kind] = *frame;
        const auto answered = std::move(m_answered);
        deleteLater();
        answered(frame ? std::optional(inWidgetPixels(*frame, m_window)) : std::nullopt);
    }

    QWidget *const m_window;
    const Asking m_asking;
    const int m_kind;
    std::function<void(std::optional<QMargins>)> m_answered;
    bool m_done = false;
};

} // namespace

namespace FrameExtents {

std::optional<QMargins> current(const QWidget *window)
{
    xcb_connection_t *c = connection();
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    if (!c || !id)
        return std::nullopt;
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    const std::optional<QMargins> frame = stated(c, id, atoms(c, root).extents);
    return frame ? std::optional(inWidgetPixels(*frame, window)) : std::nullopt;
}

std::optional<QMargins> known(QWidget *window)
{
    const std::optional<Asking> asking = askingFor(window);
    const std::optional<QMargins> frame = asking ? knownFor(*asking, window) : std::nullopt;
    return frame ? std::optional(inWidgetPixels(*frame, window)) : std::nullopt;
}

bool ask(QWidget *window, std::function<void(std::optional<QMargins>)> answered)
{
    const std::optional<Asking> asking = askingFor(window);
    if (!asking || !asking->atoms->requestSupported)
        return false;
    new Answer(window, *asking, std::move(answered));
    sendRequest(*asking);
    return true;
}

std::optional<QMargins> request(QWidget *window)
{
    const std::optional<Asking> asking = askingFor(window);
    if (!asking)
        return std::nullopt;
    std::optional<QMargins> frame = knownFor(*asking, window);
    if (frame || !asking->atoms->requestSupported)
        return frame ? std::optional(inWidgetPixels(*frame, window)) : std::nullopt;
    sendRequest(*asking);
    // Read back rather than waiting for the property's change event, which
    // belongs to the toolkit's own event queue.
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (!(frame = stated(asking->c, asking->id, asking->atoms->extents)) && !deadline.hasExpired())
        QThread::usleep(200);
    if (frame)
        framesByKind()[int(window->windowFlags())] = *frame;
    return frame ? std::optional(inWidgetPixels(*frame, window)) : std::nullopt;
}

} // namespace FrameExtents
