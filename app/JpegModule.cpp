// The JPEG module: the tape's encoder with libjpeg, loaded when the first
// JPEG is written (JpegSupport.h) so that the window starts without it.
#include "app/JpegSupport.h"
#include "tape/ImageExport.h"

extern "C" __attribute__((visibility("default"))) JpegEncodeFunction parvolin_jpeg_encoder()
{
    return &tape::EncodeJpeg;
}
