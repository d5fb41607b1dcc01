#include "batch/BatchFolder.h"

#include "batch/BatchStaging.h"
#include "formats/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason)
{
    throw BatchError(QStringLiteral("%1 \"%2\": %3")
                         .arg(what, QDir::toNativeSeparators(path), reason)
                         .toStdString());
}

[[noreturn]] void cannotMake(const QString& folder, const QString& reason)
{
    throw BatchError(QStringLiteral("A pasta %1 não pode ser criada: %2.")
                         .arg(QDir::toNativeSeparators(folder), reason)
                         .toStdString());
}

bool isFolder(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether no process of that number runs: its hidden files are nobody's.
// One that runs under another user answers EPERM and keeps them.
bool processIsGone(qint64 pid)
{
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the hidden files StagedFiles names ".parvolin-<pid>-<n>.tmp" whose
// process is gone; how many.
int removeLeftovers(const QString& folder)
{
    static const QRegularExpression ours(QStringLiteral("^\\.parvolin-([0-9]{1,10})-[0-9]{1,10}\\.tmp$"));
    int removed = 0;
    const QStringList names = QDir(folder).entryList({QStringLiteral(".parvolin-*.tmp")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = ours.match(name);
        if (!match.hasMatch() || !processIsGone(match.captured(1).toLongLong()))
            continue;
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace

void MakeBatchFolder(const QString& folder)
{
    if (folder.isEmpty())
        throw BatchError("Falta a pasta da exportação.");
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Each missing folder from the top down, as mkdir -p does, so that the
    // reason is the one of the step that failed.
    qsizetype at = 0;
    while (at >= 0) {
        at = clean.indexOf(QLatin1Char('/'), at + 1);
        const QString step = at < 0 ? clean : clean.left(at);
        const QByteArray path = QFile::encodeName(step);
        if (::mkdir(path.constData(), 0777) == 0 || isFolder(path))
            continue;
        const int reason = errno;
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0)
            cannotMake(folder, step == clean ? QStringLiteral("já existe um arquivo com esse nome")
                                             : QStringLiteral("\"%1\" é um arquivo, não uma pasta")
                                                   .arg(QDir::toNativeSeparators(step)));
        cannotMake(folder, SystemErrorReason(reason));
    }
}

BatchFolder::BatchFolder(const QString& folder, const QString& probeFileName)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    if (folder.isEmpty())
        fail(QStringLiteral("Não foi possível gravar na pasta"), folder,
             QStringLiteral("nenhuma pasta foi escolhida"));
    // A hidden name as long as the probe's, so that a name too long for the
    // folder is refused here too.
    const QByteArray probe =
        QFile::encodeName(filePath(QStringLiteral(".parvolin-%1-%2.tmp").arg(::getpid()).arg(probeFileName)));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(QStringLiteral("Não foi possível gravar na pasta"), m_folder, SystemErrorReason(errno));
    ::close(fd);
    ::unlink(probe.constData());
    m_leftoversRemoved = removeLeftovers(m_folder);
}

QString BatchFolder::displayPath() const
{
    return QDir::toNativeSeparators(m_folder);
}

QString BatchFolder::filePath(const QString& fileName) const
{
    return m_folder + QLatin1Char('/') + fileName;
}

void BatchFolder::write(const QString& fileName, const QByteArray& bytes) const
{
    // A group of one: named as soon as it is written.
    StagedFiles one(*this, 1, 1);
    one.write(0, fileName, bytes);
}
