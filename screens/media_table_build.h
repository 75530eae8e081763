#pragma once
// The per-target media tables of a ModalWindow, built in two phases so that the slow part starts
// first. Most of the time goes into listing the feature folders: an open and two directory reads
// of a few microseconds each per folder, which nothing in user space removes, so large rooms share
// the targets out to a few worker threads. The first phase (started by the constructor) lists the
// folders and fills the entries that need no content record while the caller sorts the records;
// the second fills the entries of the records. Every entry is written over the one the previous
// rebuild left, reusing its memory.
//
// Rows are independent, and each entry is written by one thread. Between the constructor and
// FillFromRecords the caller must leave the media tables, the target table, the target folders
// and the paths alone.
#include <atomic>
#include <cstddef>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zeko {

class ContentRecordIndex;
class ModalWindow;
class MediaTableFiller;

class MediaTableBuild {
public:
    explicit MediaTableBuild(ModalWindow& window);
    ~MediaTableBuild();
    MediaTableBuild(const MediaTableBuild&) = delete;
    MediaTableBuild& operator=(const MediaTableBuild&) = delete;

    // Fills the entries of the records (this thread helps with both phases), waits until every
    // table is complete and logs the refused file names in row order.
    void FillFromRecords(const ContentRecordIndex& index);

private:
    // Each thread takes the next chunk of rows until none is left, so a thread the machine holds
    // back delays the build by one chunk rather than by a whole share.
    void RunRecordless();
    void RunWithRecords();
    void Join();

    std::unique_ptr<MediaTableFiller> m_filler;
    std::size_t m_rows = 0;
    std::size_t m_chunks = 0;
    std::atomic<std::size_t> m_nextRecordless{0};
    std::atomic<std::size_t> m_nextWithRecords{0};
    // The refused file names of each chunk.
    std::vector<std::vector<std::string>> m_errors;
    std::latch m_recordsReady{1};
    const ContentRecordIndex* m_index = nullptr;
    std::vector<std::thread> m_threads;
    bool m_joined = false;
};

} // namespace zeko
