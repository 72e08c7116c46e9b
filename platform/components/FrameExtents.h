#pragma once

#include <QMargins>
#include <functional>
#include <optional>

class QWidget;

// The frame a window manager puts around a top-level window, as it states
// it on the window (_NET_FRAME_EXTENTS). Unknown where the windows are not
// X11 windows, where no window manager states it, and until it has.
namespace FrameExtents {

// The frame as the window manager states it now; nothing is asked of it.
std::optional<QMargins> current(const QWidget *window);

// The frame known without asking: as stated on the window, else as last
// stated for a window of its kind (its window flags), as a window manager
// frames windows of one kind alike. Makes the window's native window.
std::optional<QMargins> known(QWidget *window);

// Asks the window manager which frame the window will get (answered also
// before the window is mapped, so that it can be sized and placed by its
// frame before it shows) and returns at once: answered is called with the
// frame once it is stated, or with nothing after a short wait, from the
// event loop. False, and answered never called, where there is no one to
// ask. The question dies with the window.
bool ask(QWidget *window, std::function<void(std::optional<QMargins>)> answered);

// known(), else asks and waits the same short while for the answer: for a
// window that lays itself out by its frame before it is ever shown.
std::optional<QMargins> request(QWidget *window);

} // namespace FrameExtents
