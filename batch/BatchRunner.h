// Runs the items of a batch (one file each, or one line of a grid) on
// worker threads. Pages are made and files written independently, and a
// whole file is made safe on disk before it counts, which would leave one
// thread mostly waiting for the disk; several keep it busy.
#ifndef PARVOLIN_BATCHRUNNER_H
#define PARVOLIN_BATCHRUNNER_H

#include "batch/BatchExport.h"

#include <functional>

// Threads a batch uses when told 0.
int DefaultBatchThreads();
// The threads a run asks for: its own count, or DefaultBatchThreads().
int BatchThreads(const BatchRun& run);
// The same for items that only calculate and write into the system's cache,
// none of them waiting for the disk: its own count, or one per processor,
// since a second thread on a processor would only take turns with the
// first.
int CalculatingBatchThreads(const BatchRun& run);

// Runs work(i) for every i in [0, count), in no fixed order, on up to
// run.threads threads (0: DefaultBatchThreads(); 1: in order, on this
// thread). work must touch nothing shared that it does not only read.
// progress is called on this thread only: once with 0, then as items
// finish; when it returns false, or once *run.cancel is set, no further
// item starts, the items under way finish, and the result is false. The
// first error of an item stops the others the same way and is thrown here
// once all have stopped.
bool RunBatchItems(int count, const std::function<void(int)>& work, const BatchProgress& progress,
                   const BatchRun& run);

class BatchFolder;
class StagedFiles;
struct BatchError;

// RunBatchItems for items that each make one file (fileName(i), bytes(i)),
// written into the folder a group at a time (StagedFiles): named[i] tells
// which files are there under their names afterwards. A write that fails
// ends the batch with ThrowStoppedPartWay, the whole files kept; any other
// error of an item is thrown as it is, the files written before it named.
bool RunStagedFiles(const BatchFolder& out, int count, const std::function<QString(int)>& fileName,
                    const std::function<QByteArray(int)>& bytes, const BatchProgress& progress,
                    const BatchRun& run, std::vector<char>& named);

// The same for items whose work stages each its own file into `staged`
// (written then, or written aside before and staged now).
bool RunStagingItems(StagedFiles& staged, const BatchFolder& out, int count, const std::function<void(int)>& work,
                     const BatchProgress& progress, const BatchRun& run, std::vector<char>& named);

// After a write of a batch failed: every file written whole, aside or
// staged, gets its name, and the failure is thrown with how many files
// stayed (ThrowStoppedPartWay).
[[noreturn]] void StopStagingPartWay(StagedFiles& staged, const BatchFolder& out, const BatchError& failure);

#endif
