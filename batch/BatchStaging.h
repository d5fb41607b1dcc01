// The many files of one batch, made durable a group at a time.
//
// Waiting for each file's data to reach the disk before writing the next
// (what QSaveFile does) costs most of a batch of thousands of pages: one
// flush of the disk's cache and of the file system's journal a file. One
// flush for a group of a few hundred files takes them all in a small part
// of that time. The promise stays the one of QSaveFile:
// each file is written under a hidden name of its own and takes its own
// name only once its data is on the disk, so a file that already had the
// name is replaced only by a complete new one, and a file cut short by a
// failure never shows under its name. Unlike QSaveFile, a symbolic link
// under the name is replaced by the file rather than written through.
#ifndef PARVOLIN_BATCHSTAGING_H
#define PARVOLIN_BATCHSTAGING_H

#include "batch/BatchFolder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

class StagedFiles {
public:
    // Files written before a group is flushed and given its names: enough
    // for one flush to serve many files (about 25 MB of city pages), few
    // enough that a stop has little left to flush.
    static constexpr int kGroupFiles = 256;

    // For items 0 .. count-1 of a batch, each written at most once.
    StagedFiles(const BatchFolder& folder, int count, int groupFiles = kGroupFiles);
    // Removes the hidden files that never got their names.
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes item's file under a hidden name; a full group then gets its
    // names. Safe from several threads at once. Throws BatchError with the
    // file's path and the system's reason.
    void write(int item, const QString& fileName, const QByteArray& bytes);
    // The same for a file made of slices laid end to end, written without
    // joining them.
    void write(int item, const QString& fileName, const QByteArrayView* slices, size_t count);

    // A write in two steps, for a batch that makes its files before it
    // counts them: the file written under its hidden name and kept aside,
    // never named (and removed with the others) until it is staged; then,
    // staged, it joins the files to be named, as after write. Staging an
    // item with no file aside does nothing; stageAll stages every file
    // aside, to be named by finish.
    void writeAside(int item, const QString& fileName, const QByteArrayView* slices, size_t count);
    void stage(int item);
    void stageAll();
    // writeAside a piece at a time, for a file made in parts: opened, its
    // parts appended in order (by one thread at a time), then closed, and
    // only then whole and staged. A failure throws as write does, and the
    // file is gone.
    void openAside(int item, const QString& fileName);
    void appendAside(int item, const QByteArrayView* slices, size_t count);
    void closeAside(int item);

    // Gives every file written so far its name. When one cannot get it, the
    // others still do, and the first failure is thrown as a BatchError.
    void finish();
    // The same after a batch has already failed: the failure to report is
    // the earlier one, so this one's own are not thrown.
    void finishAfterFailure() noexcept;

    // Whether the item's file is in the folder under its name, and how many are.
    bool named(int item) const { return m_named[static_cast<size_t>(item)] != 0; }
    int namedCount() const { return m_namedCount.load(); }

private:
    struct Staged {
        int item = -1;
        QByteArray hiddenPath;
        QByteArray finalPath;
        int fd = -1; // while it is written aside
    };
    void nameGroup(std::vector<Staged>& group);
    [[noreturn]] void dropAside(int item, int reason);

    const BatchFolder& m_folder;
    const QByteArray m_folderPath;
    const int m_groupFiles;
    std::mutex m_mutex;
    std::vector<Staged> m_pending;
    std::vector<Staged> m_aside; // by item; an empty hidden path for none
    std::vector<char> m_named;  // each element set by one thread, read after the batch
    std::atomic<int> m_namedCount{0};
    std::atomic<unsigned> m_nextHidden{0};
};

#endif
