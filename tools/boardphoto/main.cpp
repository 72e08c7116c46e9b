#include "BmpWriter.h"
#include "BoardPhoto.h"
#include "JpegWriter.h"
#include "PolarityPicture.h"

#include <QDir>
#include <QString>
#include <cstdio>
#include <exception>

// Writes the board photograph (board.jpg) and the power-plug polarity picture
// (polarity.bmp) into the folder given on the command line.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const QDir folder(QString::fromLocal8Bit(argv[1]));
        BoardPhoto photo;
        JpegWriter::write(photo.render(), folder.filePath(QStringLiteral("board.jpg")), 90);
        BmpWriter::write(PolarityPicture::render(), folder.filePath(QStringLiteral("polarity.bmp")));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
