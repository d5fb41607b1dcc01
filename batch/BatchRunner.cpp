/*
 * Spreads numbered items over worker threads while the calling thread waits on a condition
 * variable and reports progress. One mutex guards the counts, the stop flag and the first error,
 * and the next item comes from an atomic counter. The workers hold these locals by reference, so
 * they are joined before the function returns or throws. The staging functions run on top of this
 * and then give the finished files their names, also after a cancel or a failure.
 */
#include "batch/BatchRunner.h"

#include "batch/BatchFolder.h"
#include "batch/BatchStaging.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// One processor gives 2 threads, four give 8, and eight or more give 16.
int DefaultBatchThreads()
{
    // Twice the processors: half of the time a thread waits for its file to
    // reach the disk.
    return std::clamp(2 * QThread::idealThreadCount(), 2, 16);
}

int BatchThreads(const BatchRun& run)
{
    return run.threads <= 0 ? DefaultBatchThreads() : run.threads;
}

int CalculatingBatchThreads(const BatchRun& run)
{
    return run.threads <= 0 ? std::clamp(QThread::idealThreadCount(), 1, 16) : run.threads;
}

namespace {

bool cancelled(const BatchRun& run)
{
    return run.cancel && run.cancel->load();
}

bool runHere(int count, const std::function<void(int)>& work, const BatchProgress& progress, const BatchRun& run)
{
    for (int i = 0; i < count; ++i) {
        if (cancelled(run))
            return false;
        if (run.beforeItem)
            run.beforeItem(i);
        work(i);
        if (!progress(i + 1, count))
            return false;
    }
    // A cancel set during the last item still makes the result false, although every item ran.
    return !cancelled(run);
}

} // namespace

bool RunBatchItems(int count, const std::function<void(int)>& work, const BatchProgress& progress,
                   const BatchRun& run)
{
    if (!progress(0, count) || cancelled(run))
        return false;
    int threads = BatchThreads(run);
    // A count of 0 gives 0 threads and takes the path below, whose loop then does nothing.
    threads = std::min(threads, count);
    if (threads <= 1)
        return runHere(count, work, progress, run);

    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    int running = threads;
    bool stop = false;
    std::exception_ptr error;
    std::atomic<int> next{0};

    auto worker = [&] {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop || cancelled(run))
                    break;
            }
            // The increment is atomic, so no two workers get the same item; each may step once
            // past count, which ends it.
            const int i = next++;
            if (i >= count)
                break;
            try {
                if (run.beforeItem)
                    run.beforeItem(i);
                work(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!error)
                    error = std::current_exception();
                stop = true;
                break;
            }
            std::lock_guard<std::mutex> lock(mutex);
            ++done;
            changed.notify_one();
        }
        // Every way out of the loop leads here with the mutex released; the calling thread waits
        // for running to reach 0.
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        changed.notify_one();
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(threads));
    try {
        for (int t = 0; t < threads; ++t)
            pool.emplace_back(worker);
    } catch (...) {
        // No thread to be had: stop those that started before going.
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        for (std::thread& t : pool)
            t.join();
        throw;
    }

    bool carryOn = true;
    int reported = 0;
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // Comparing the counts keeps a notification sent before the wait from being lost.
            // Items that finish close together share one report: from 3 to 5, progress gets only
            // 5.
            changed.wait(lock, [&] { return done != reported || running == 0; });
            if (done != reported) {
                reported = done;
                if (carryOn && !error) {
                    // Workers need the mutex to count their items, so it is not held while
                    // progress runs.
                    lock.unlock();
                    const bool more = progress(reported, count);
                    lock.lock();
                    if (!more) {
                        carryOn = false;
                        stop = true;
                    }
                }
                // Going round again also reports the last items before running == 0 ends the loop.
                continue;  // the workers may have finished meanwhile
            }
            if (running == 0)
                break;
        }
    }
    for (std::thread& t : pool)
        t.join();
    if (error)
        std::rethrow_exception(error);
    return carryOn && !cancelled(run);
}

bool RunStagedFiles(const BatchFolder& out, int count, const std::function<QString(int)>& fileName,
                    const std::function<QByteArray(int)>& bytes, const BatchProgress& progress,
                    const BatchRun& run, std::vector<char>& named)
{
    StagedFiles staged(out, count);
    return RunStagingItems(
        staged, out, count, [&](int i) { staged.write(i, fileName(i), bytes(i)); }, progress, run, named);
}

bool RunStagingItems(StagedFiles& staged, const BatchFolder& out, int count, const std::function<void(int)>& work,
                     const BatchProgress& progress, const BatchRun& run, std::vector<char>& named)
{
    bool finished = false;
    try {
        finished = RunBatchItems(count, work, progress, run);
        // Also reached after a cancel, so that files still pending in a group get their names.
        staged.finish();
    } catch (const BatchError& e) {
        StopStagingPartWay(staged, out, e);
    } catch (...) {
        // This does not throw, so the rethrow below passes on the item's own error.
        staged.finishAfterFailure();
        throw;
    }
    named.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        named[static_cast<size_t>(i)] = staged.named(i) ? 1 : 0;
    return finished;
}

void StopStagingPartWay(StagedFiles& staged, const BatchFolder& out, const BatchError& failure)
{
    // The files written whole before the failure stay, under their names.
    staged.stageAll();
    staged.finishAfterFailure();
    // The count is read after the naming above, so it includes the files just named.
    ThrowStoppedPartWay(failure, staged.namedCount(), out.displayPath());
}
