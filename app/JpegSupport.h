// The tape's JPEG is made by libjpeg, which the window's start never needs:
// EncodeJpeg lives in a module of its own (JpegModule.cpp), loaded when the
// first JPEG is written.
#ifndef PARVOLIN_APP_JPEGSUPPORT_H
#define PARVOLIN_APP_JPEGSUPPORT_H

#include <QByteArray>
#include <QString>

class QImage;

// The JPEG module's file name, and its entry, which returns its EncodeJpeg.
extern const char* const kJpegModuleName;
extern const char* const kJpegModuleEntry;

using JpegEncodeFunction = QByteArray (*)(const QImage& image, int dpiX, int dpiY);

// Loads the JPEG module from file (for EncodeJpegInModule and its tests).
// Throws std::runtime_error, saying in Portuguese what is missing.
JpegEncodeFunction LoadJpegModule(const QString& file);

// tape::EncodeJpeg from the JPEG module beside the code calling this,
// loaded at the first call (a tape::JpegEncoder). When the module cannot be
// loaded it throws as LoadJpegModule does, and a later call tries again.
QByteArray EncodeJpegInModule(const QImage& image, int dpiX, int dpiY);

#endif
