// Fresh memory costs most when its pages are first touched. While a long
// answer is written, a second thread gets the output buffer's next chunk and
// touches its pages, so that the writing thread finds it ready; the thread
// that writes the answer never waits for it and takes a chunk of its own when
// none is ready.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

namespace tarvik {

class ChunkSupply {
public:
    // Chunks of `size` bytes, one ready at a time. Without a second thread to
    // be had, none is ever ready.
    explicit ChunkSupply(size_t size);
    // Stops the thread; a chunk not taken is freed.
    ~ChunkSupply();
    ChunkSupply(const ChunkSupply&) = delete;
    ChunkSupply& operator=(const ChunkSupply&) = delete;

    size_t Size() const { return size_; }
    // The ready chunk, or null when there is none yet.
    std::unique_ptr<char[]> Take();

private:
    const size_t size_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::unique_ptr<char[]> ready_;
    bool stop_ = false;
    std::thread thread_;

    void Run();
};

}  // namespace tarvik
