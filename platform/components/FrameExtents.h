#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// The frame a window manager puts around a top-level window, as it states
// it on the window (_NET_FRAME_EXTENTS). Unknown where the windows are not
// X11 windows, where no window manager states it, and until it has.
namespace FrameExtents {

// The frame as the window manager states it now; nothing is asked of it.
std::optional<QMargins> current(const QWidget *window);

// Makes the window's native window and, unless its frame is stated
// already, asks the window manager which frame it will get: answered also
// before the window is mapped, so that the window can be sized and placed
// by its frame before it shows. Waits a short while for the answer, the
// first time for each kind of window (its window flags) only.
std::optional<QMargins> request(QWidget *window);

} // namespace FrameExtents
