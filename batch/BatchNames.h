// Names of the files a batch writes into the folder the user chose. Every
// name is a cleaned-up base followed by a fixed extension, so that no name
// can hold a separator or climb out of the folder, whatever the table's
// cells hold.
#ifndef PARVOLIN_BATCHNAMES_H
#define PARVOLIN_BATCHNAMES_H

#include <QSet>
#include <QString>

// The text as a file-name base: the characters that some common system
// refuses in a name (/ \ : * ? " < > | and control characters) become "_",
// accents stay (composed, so that one name has one spelling), blanks at
// either end are dropped, a base of dots only or an empty one becomes "_",
// a name that Windows reserves for a device (CON, NUL, COM1 ...) gets a "_"
// after it, and an over-long base is cut at a character boundary.
QString FileNameBase(const QString& text);

// Hands out distinct file names in one folder: base + extension, and for a
// base already given out " (2)", " (3)" ... before the extension. Names that
// differ only in letter case count as the same, since they are the same file
// on the case-insensitive file systems of Windows and macOS and on the
// memory sticks the pages are often copied to.
class BatchFileNames {
public:
    explicit BatchFileNames(const QString& extension) : m_extension(extension) {}

    // Keeps a name (without extension) from being handed out, e.g. "index".
    void reserve(const QString& base);
    // A new name for the text, extension included.
    QString take(const QString& text);

private:
    bool isTaken(const QString& base) const;

    QString m_extension;
    QSet<QString> m_taken;  // folded bases
};

#endif
