#pragma once

#include <cstdint>
#include <functional>

class ArchiveFile;
class Job;

// Reads the records of `file` from its current index to its end, block by
// block, on the calling thread, and hands each record to `take(record,
// position)` (position 1-based, as ArchiveFile::currentIndex() gives it) on a
// thread of its own, so that reading one block and working through the one
// before overlap: a scan takes about the longer of the two rather than their
// sum. Records reach `take` in file order; `take` must touch nothing the
// calling thread touches meanwhile.
//
// `job` hears of every record read, on the calling thread, and may stop the
// scan: JobCancelled is thrown once the thread has finished the block at hand.
// A read failure (StorageError) and an exception thrown by `take` pass through
// the same way. A file of one block, or a machine of one processor, works
// through the records on the calling thread.
void scanAlongside(ArchiveFile& file, Job* job, const std::function<void(const char*, std::int64_t)>& take);
