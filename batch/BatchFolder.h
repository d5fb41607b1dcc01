// The folder a batch writes into. Every file is written whole through
// QSaveFile: a file that already had the name is replaced only by a
// complete new one, and a failed or cancelled write leaves nothing behind.
#ifndef PARVOLIN_BATCHFOLDER_H
#define PARVOLIN_BATCHFOLDER_H

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A batch that cannot go on; what() is the message for the user, UTF-8.
struct BatchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BatchFolder {
public:
    // Checks that the folder takes a file of this name before anything is
    // written, by opening one and throwing it away; throws BatchError with
    // the system's reason when it does not.
    BatchFolder(const QString& folder, const QString& probeFileName);

    // Folder in the system's notation, for the messages.
    QString displayPath() const;
    QString filePath(const QString& fileName) const;

    // Writes one whole file; throws BatchError with the system's reason.
    void write(const QString& fileName, const QByteArray& bytes) const;

private:
    QString m_folder;
};

#endif
