// The picture loader (JPEG through libjpeg, bitmaps): damaged data raises
// PictureError naming the file, and never leaves a half-made picture.
#include "FuzzApplication.h"
#include "FuzzSupport.h"
#include "TPicture.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TPicture picture;
    try {
        picture.LoadFromData(FuzzSupport::bytesOf(data, size), QStringLiteral("board.jpg"));
    } catch (const PictureError &e) {
        if (!QString::fromUtf8(e.what()).startsWith(QStringLiteral("board.jpg: ")))
            FuzzSupport::fail("a picture error that does not name the file");
        if (picture.HasGraphic())
            FuzzSupport::fail("a failed load left a picture behind");
        return 0;
    }
    if (picture.Width() <= 0 || picture.Height() <= 0 || picture.Image().format() != QImage::Format_RGB32)
        FuzzSupport::fail("a loaded picture without pixels");
    return 0;
}
