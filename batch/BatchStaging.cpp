#include "batch/BatchStaging.h"

#include "formats/SaveFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

[[noreturn]] void failWriting(const QByteArray& finalPath, int reason)
{
    throw BatchError(FileWriteFailure(QFile::decodeName(finalPath), reason).toStdString());
}

[[noreturn]] void failCreating(const QByteArray& finalPath, int reason)
{
    throw BatchError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2.")
                         .arg(QDir::toNativeSeparators(QFile::decodeName(finalPath)), SystemErrorReason(reason))
                         .toStdString());
}

// The whole of the slices to fd, in order, or the reason it could not (0:
// none given).
int writeAll(int fd, const QByteArrayView* slices, size_t count)
{
    std::vector<iovec> left;
    left.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (!slices[i].isEmpty())
            left.push_back({const_cast<char*>(slices[i].data()), static_cast<size_t>(slices[i].size())});
    }
    size_t first = 0;
    while (first < left.size()) {
        errno = 0;
        const int n = static_cast<int>(std::min<size_t>(left.size() - first, IOV_MAX));
        const ssize_t written = ::writev(fd, left.data() + first, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return errno;
        // Past the slices written whole, into the one cut short.
        size_t done = static_cast<size_t>(written);
        while (first < left.size() && done >= left[first].iov_len)
            done -= left[first++].iov_len;
        if (done > 0) {
            left[first].iov_base = static_cast<char*>(left[first].iov_base) + done;
            left[first].iov_len -= done;
        }
    }
    return -1;
}

} // namespace

StagedFiles::StagedFiles(const BatchFolder& folder, int count, int groupFiles)
    : m_folder(folder),
      m_folderPath(QFile::encodeName(folder.filePath(QString()))),
      m_groupFiles(groupFiles < 1 ? 1 : groupFiles), m_aside(static_cast<size_t>(count)),
      m_named(static_cast<size_t>(count), 0)
{
}

StagedFiles::~StagedFiles()
{
    for (const Staged& s : m_pending)
        ::unlink(s.hiddenPath.constData());
    for (const Staged& s : m_aside) {
        if (s.fd >= 0)
            ::close(s.fd);
        if (!s.hiddenPath.isEmpty())
            ::unlink(s.hiddenPath.constData());
    }
}

void StagedFiles::write(int item, const QString& fileName, const QByteArray& bytes)
{
    const QByteArrayView whole(bytes);
    write(item, fileName, &whole, 1);
}

void StagedFiles::write(int item, const QString& fileName, const QByteArrayView* slices, size_t count)
{
    writeAside(item, fileName, slices, count);
    stage(item);
}

void StagedFiles::writeAside(int item, const QString& fileName, const QByteArrayView* slices, size_t count)
{
    openAside(item, fileName);
    appendAside(item, slices, count);
    closeAside(item);
}

void StagedFiles::openAside(int item, const QString& fileName)
{
    const QByteArray finalPath = QFile::encodeName(m_folder.filePath(fileName));
    // What has the name now, not what it may point at: a link under the
    // name is replaced by the file, and its target, which may lie outside
    // the folder, is never written. A folder under the name would refuse
    // the file only when it is named: said now, before the batch goes on.
    struct stat existing {};
    const bool exists = ::lstat(finalPath.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        failWriting(finalPath, EISDIR);

    // A hidden name of this process's own, new in the folder.
    int fd = -1;
    QByteArray hiddenPath;
    while (fd < 0) {
        hiddenPath = QFile::encodeName(m_folder.filePath(
            QStringLiteral(".parvolin-%1-%2.tmp").arg(::getpid()).arg(m_nextHidden++)));
        fd = ::open(hiddenPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            failCreating(finalPath, errno);
    }
    // A file that already has the name keeps its permissions, but never the
    // set-user, set-group or sticky bits: a file planted in a shared
    // folder must not make the new one run as someone else.
    if (exists && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 0777);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aside[static_cast<size_t>(item)] = {item, hiddenPath, finalPath, fd};
}

void StagedFiles::appendAside(int item, const QByteArrayView* slices, size_t count)
{
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = m_aside[static_cast<size_t>(item)].fd;
    }
    const int failure = writeAll(fd, slices, count);
    if (failure >= 0)
        dropAside(item, failure);
}

void StagedFiles::closeAside(int item)
{
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = std::exchange(m_aside[static_cast<size_t>(item)].fd, -1);
    }
    if (::close(fd) != 0)
        dropAside(item, errno);
}

void StagedFiles::dropAside(int item, int reason)
{
    Staged failed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        failed = std::exchange(m_aside[static_cast<size_t>(item)], Staged{});
    }
    if (failed.fd >= 0)
        ::close(failed.fd);
    ::unlink(failed.hiddenPath.constData());
    failWriting(failed.finalPath, reason);
}

void StagedFiles::stage(int item)
{
    std::vector<Staged> group;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Staged& aside = m_aside[static_cast<size_t>(item)];
        if (aside.hiddenPath.isEmpty() || aside.fd >= 0)
            return;
        m_pending.push_back(std::exchange(aside, Staged{}));
        if (static_cast<int>(m_pending.size()) >= m_groupFiles)
            group.swap(m_pending);
    }
    nameGroup(group);
}

void StagedFiles::stageAll()
{
    // Named with the next group or by finish, all at once.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Staged& aside : m_aside) {
        if (!aside.hiddenPath.isEmpty() && aside.fd < 0)
            m_pending.push_back(std::exchange(aside, Staged{}));
    }
}

void StagedFiles::nameGroup(std::vector<Staged>& group)
{
    // Every file's data first, then the names. The group is this thread's
    // alone.
    int firstFailure = -1;
    QByteArray failedPath;
    std::vector<char> onDisk(group.size(), 0);
    if (group.empty())
        return;
    // One flush of the folder's file system takes the whole group to the
    // disk. Where it fails, each file is asked for on its own, so that the
    // ones that did reach the disk still get their names. A lone file is
    // asked for on its own at once, which flushes nothing else.
    const int folder =
        group.size() > 1 ? ::open(m_folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (folder >= 0) {
        if (::syncfs(folder) == 0)
            std::fill(onDisk.begin(), onDisk.end(), 1);
        ::close(folder);
    }
    for (size_t i = 0; i < group.size(); ++i) {
        if (onDisk[i])
            continue;
        const int fd = ::open(group[i].hiddenPath.constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
        const int reason = errno;
        if (fd >= 0)
            ::close(fd);
        if (synced) {
            onDisk[i] = 1;
        } else if (firstFailure < 0) {
            firstFailure = reason;
            failedPath = group[i].finalPath;
        }
    }
    for (size_t i = 0; i < group.size(); ++i) {
        const Staged& s = group[i];
        if (onDisk[i] && std::rename(s.hiddenPath.constData(), s.finalPath.constData()) == 0) {
            m_named[static_cast<size_t>(s.item)] = 1;
            ++m_namedCount;
            continue;
        }
        if (onDisk[i] && firstFailure < 0) {
            firstFailure = errno;
            failedPath = s.finalPath;
        }
        ::unlink(s.hiddenPath.constData());
    }
    group.clear();
    if (firstFailure >= 0)
        failWriting(failedPath, firstFailure);
}

void StagedFiles::finish()
{
    std::vector<Staged> group;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        group.swap(m_pending);
    }
    nameGroup(group);
}

void StagedFiles::finishAfterFailure() noexcept
{
    try {
        finish();
    } catch (...) {
        // The batch's first failure is the one the user reads.
    }
}
