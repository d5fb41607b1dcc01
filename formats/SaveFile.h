// Writing a whole file, so that a failure (a full disk, a lost permission)
// never damages the file that had the name, and says why in Portuguese.
#ifndef PARVOLIN_FORMATS_SAVEFILE_H
#define PARVOLIN_FORMATS_SAVEFILE_H

#include <QByteArray>
#include <QString>

#include <stdexcept>

class QSaveFile;

// A file that was opened but could not be written whole; what() is the
// message for the user, UTF-8.
struct FileWriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The system's reason for an error number (errno), in Portuguese: "disco
// cheio", "permissão negada", ... The system's own text for one this
// program does not name, "motivo desconhecido" for 0. The one table of
// reasons: every message that gives the system's reason takes it from here.
QString SystemErrorReason(int errorNumber);

// The message for a file that could not be written whole: Não foi possível
// gravar o arquivo "<path>": <reason>. The path in the system's notation.
QString FileWriteFailure(const QString& path, int errorNumber);

// Writes bytes into file, which the caller has opened, and puts it in place
// (QSaveFile writes to the side until then). On a short write or a failed
// commit the file that had the name stays as it was and FileWriteError says
// where and why: Não foi possível gravar o arquivo "<path>": <reason>.
void WriteAndCommit(QSaveFile& file, const QByteArray& bytes);

#endif
