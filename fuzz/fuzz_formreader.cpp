// The layout data reader: any file either builds a window that can be
// painted or raises FormError naming the file; no other outcome.
#include "FormReader.h"
#include "FuzzApplication.h"
#include "FuzzSupport.h"
#include "StandardClasses.h"
#include "TFuzzForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::ensureApplication();
    StandardClasses::registerAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzSupport::inputFile(data, size, QStringLiteral("Form.json"));
    {
        const auto form = std::make_unique<TFuzzForm>();
        try {
            FormReader::load(form.get(), path);
            // Paints every control with the values the data gave it.
            QImage image(160, 120, QImage::Format_RGB32);
            form->ClientArea()->render(&image);
        } catch (const FormError &e) {
            if (!QString::fromUtf8(e.what()).startsWith(path + QStringLiteral(": ")))
                FuzzSupport::fail("a layout error that does not name the file");
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
