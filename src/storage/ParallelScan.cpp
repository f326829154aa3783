#include "ParallelScan.h"

#include "ArchiveFile.h"
#include "Job.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Bytes a block holds: large enough that handing blocks over costs little,
// small enough that two of them stay in the cache.
constexpr std::int64_t kBlockBytes = 1 << 20;
// How long a side waiting for the other looks again before it sleeps: about
// the time a block takes. A sleeping processor of a virtual machine can take
// long to wake, and blocks change hands thousands of times a scan.
constexpr int kSpins = 4000;

struct Block {
    std::vector<char> bytes;
    std::int64_t first = 0; // position of its first record, 1-based
    std::int64_t records = 0;
    std::atomic<bool> full{false}; // read and not yet worked through
};

class Handover {
public:
    // Returns once `ready()` holds.
    template <class Ready> void await(Ready ready)
    {
        for (int i = 0; i < kSpins; ++i) {
            if (ready()) return;
#if defined(__x86_64__) || defined(__i386__)
            _mm_pause();
#else
            std::this_thread::yield();
#endif
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, ready);
    }
    // Wakes the other side after a flag it waits on has changed.
    void signal()
    {
        { const std::lock_guard lock(m_mutex); }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace

void scanAlongside(ArchiveFile& file, Job* job, const std::function<void(const char*, std::int64_t)>& take)
{
    const int size = file.recordSize();
    const std::int64_t perBlock = std::max<std::int64_t>(1, kBlockBytes / size);
    const std::int64_t total = file.count();
    Job::begin(job, total);
    // One processor would only take turns at both sides (and spin between).
    static const bool twoProcessors = std::thread::hardware_concurrency() > 1;
    if (!twoProcessors || total - file.currentIndex() <= perBlock) {
        while (!file.atEnd()) {
            const char* record = file.nextRecord();
            take(record, file.currentIndex());
            Job::step(job);
        }
        return;
    }

    Block blocks[2];
    Handover handover;
    std::atomic<bool> finished{false}; // no more blocks will come
    std::atomic<bool> failed{false};
    std::exception_ptr failure; // of `take`, set before `failed`
    std::thread worker([&] {
        for (int b = 0;; b ^= 1) {
            Block& block = blocks[b];
            handover.await([&] { return block.full.load() || finished.load(); });
            if (!block.full.load()) return;
            try {
                for (std::int64_t k = 0; k < block.records; ++k)
                    take(block.bytes.data() + k * size, block.first + k);
            } catch (...) {
                failure = std::current_exception();
                failed = true;
                block.full = false;
                handover.signal();
                return;
            }
            block.full = false;
            handover.signal();
        }
    });
    // The thread ends, having finished what it holds, however reading ends.
    struct Join {
        Handover& handover;
        std::atomic<bool>& finished;
        std::thread& worker;
        ~Join()
        {
            finished = true;
            handover.signal();
            worker.join();
        }
    } join{handover, finished, worker};

    for (int b = 0; !file.atEnd(); b ^= 1) {
        Block& block = blocks[b];
        handover.await([&] { return !block.full.load() || failed.load(); });
        if (failed) break;
        block.bytes.resize(static_cast<std::size_t>(perBlock * size));
        block.first = file.currentIndex() + 1;
        block.records = file.readRecords(block.bytes.data(), perBlock);
        for (std::int64_t k = 0; k < block.records; ++k)
            Job::step(job);
        block.full = true;
        handover.signal();
    }
    // Every block read is worked through before the scan is over.
    handover.await([&] { return (!blocks[0].full.load() && !blocks[1].full.load()) || failed.load(); });
    if (failed) std::rethrow_exception(failure);
}
