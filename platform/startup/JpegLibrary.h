#pragma once

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

// libjpeg, loaded while pictures decode. A program decodes its photograph
// once, at start-up: the codec is unloaded when the event loop next turns,
// so that its half a megabyte of pages does not stay resident for the rest
// of the run. Without an event loop it stays loaded.
class JpegLibrary
{
public:
    struct Functions
    {
        decltype(&jpeg_std_error) stdError;
        decltype(&jpeg_CreateDecompress) createDecompress;
        decltype(&jpeg_mem_src) memSrc;
        decltype(&jpeg_read_header) readHeader;
        decltype(&jpeg_start_decompress) startDecompress;
        decltype(&jpeg_read_scanlines) readScanlines;
        decltype(&jpeg_finish_decompress) finishDecompress;
        decltype(&jpeg_destroy_decompress) destroyDecompress;
    };

    // Holds the library loaded while it lives; raises JpegError naming the
    // library when it cannot be loaded.
    JpegLibrary();
    ~JpegLibrary();
    JpegLibrary(const JpegLibrary &) = delete;
    JpegLibrary &operator=(const JpegLibrary &) = delete;

    const Functions &functions() const { return m_functions; }

    static bool isLoaded();

private:
    Functions m_functions{};
};
