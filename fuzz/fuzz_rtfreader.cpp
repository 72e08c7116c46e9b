// The rich text reader: any input gives a document that can be laid out.
#include "FuzzApplication.h"
#include "FuzzSupport.h"
#include "RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTextDocument document;
    RtfReader::read(FuzzSupport::bytesOf(data, size), document);
    document.setTextWidth(300);
    // Laying out uses every font, size and colour the reader set.
    if (document.documentLayout()->documentSize().height() < 0)
        FuzzSupport::fail("negative document height");
    return 0;
}
