// The folder a batch writes into. Every file is written whole: under a
// hidden name first, taking its own name only once its data is on the disk
// (BatchStaging.h), so that a file that already had the name is replaced
// only by a complete new one and a failed or cancelled write leaves nothing
// behind. A name is replaced, never written through: a symbolic link under
// it goes and its target stays untouched, wherever it points.
#ifndef PARVOLIN_BATCHFOLDER_H
#define PARVOLIN_BATCHFOLDER_H

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A batch that cannot go on; what() is the message for the user, UTF-8.
struct BatchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Makes the folder and those above it that are missing. Throws BatchError
// "A pasta <folder> não pode ser criada: <reason>." (a file in its place
// or above it, the system's reason), or "Falta a pasta da exportação." for
// no folder at all.
void MakeBatchFolder(const QString& folder);

class BatchFolder {
public:
    // Checks that the folder takes a file of this name before anything is
    // written, by making a hidden one and throwing it away; throws
    // BatchError with the system's reason when it does not. Then removes
    // the hidden files an earlier batch left in the folder when its process
    // was killed (".parvolin-<pid>-<n>.tmp" whose process no longer runs).
    BatchFolder(const QString& folder, const QString& probeFileName);

    // Folder in the system's notation, for the messages.
    QString displayPath() const;
    QString filePath(const QString& fileName) const;

    // Writes one whole file; throws BatchError with the system's reason.
    void write(const QString& fileName, const QByteArray& bytes) const;

    // How many hidden files of killed batches the constructor removed.
    int leftoversRemoved() const { return m_leftoversRemoved; }

private:
    QString m_folder;
    int m_leftoversRemoved = 0;
};

#endif
