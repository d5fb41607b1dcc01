// Writing the tape bitmap to an image file that carries its resolution, so
// that it prints at true size: JPEG (the usual choice), PNG or BMP, each
// written in its own format.
#ifndef PARVOLIN_IMAGE_EXPORT_H
#define PARVOLIN_IMAGE_EXPORT_H

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace tape {

enum class ImageFileFormat { Jpeg, Png, Bmp };

// A file type of the save dialog.
struct ImageFileType {
    ImageFileFormat format;
    QString description;    // "JPEG Bitmap"
    QStringList extensions; // upper case, the usual one first: "JPG", "JPEG", "JPE"

    // The description, a blank and the extensions joined by ";" in
    // parentheses: "JPEG Bitmap (JPG;JPEG;JPE)".
    QString label() const;
    // "*." and each extension in lower case: "*.jpg", "*.jpeg", "*.jpe".
    QStringList patterns() const;
    // A QFileDialog name filter: the label, then the patterns in parentheses,
    // "JPEG Bitmap (JPG;JPEG;JPE) (*.jpg *.jpeg *.jpe)". With the dialog's
    // HideNameFilterDetails option only the label shows.
    QString nameFilter() const;
    // The first extension in lower case: "jpg".
    QString defaultExtension() const;
};

// The types offered by the save dialog: JPEG, PNG, BMP.
const QList<ImageFileType>& SaveImageFileTypes();
// Index of the type selected when the dialog first opens (the JPEG one).
constexpr int kDefaultImageFileType = 0;

// The name as the dialog confirms it: a name whose last part has no
// extension gets the selected type's one ("fita" -> "fita.jpg",
// "fita." -> "fita.jpg"); any other name is kept as typed.
QString WithDefaultExtension(const QString& fileName, const ImageFileType& selected);
// The format a file of that name is written in: the one its extension names
// among the offered types, whatever type is selected, so that a ".png" is
// always PNG data; the selected type's format for any other extension.
ImageFileFormat FormatForFileName(const QString& fileName, ImageFileFormat selected);

// An export asked for before any tape was drawn (message in Portuguese).
struct NoTapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A file that cannot be created: "Cannot create file "%s". %s", the full
// path and the system's reason.
struct FileCreateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A baseline JFIF stream of the image (converted to 24-bit RGB if needed),
// libjpeg's defaults at quality 90 with forced baseline tables, the density
// in dots per inch. In JpegEncode.cpp, the one file that links libjpeg.
QByteArray EncodeJpeg(const QImage& image, int dpiX, int dpiY);

// What makes a JPEG's bytes for WriteTapeImage, called only for a JPEG:
// EncodeJpeg itself, or a call into the module that holds it, so that a
// program can start without libjpeg and load it when it first writes one.
using JpegEncoder = std::function<QByteArray(const QImage& image, int dpiX, int dpiY)>;

// Throws NoTapeError when no tape has been drawn yet (a null image).
void RequireTape(const QImage& image);

// Writes the image, with its stored resolution, to fileName in the given
// format. The file is replaced only once it is written in full: any failure
// leaves an existing file of that name as it was. Throws NoTapeError for a
// null image, FileCreateError when the file cannot be created, and
// FileWriteError (formats/SaveFile.h) when it cannot be written whole; what
// encodeJpeg throws leaves the file as it was too.
void WriteTapeImage(const QImage& image, const QString& fileName, ImageFileFormat format,
                    const JpegEncoder& encodeJpeg = EncodeJpeg);

} // namespace tape

#endif
