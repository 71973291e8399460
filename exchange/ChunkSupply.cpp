#include "ChunkSupply.h"

#include <new>
#include <system_error>
#include <utility>

namespace tarvik {

namespace {

// Pages are no smaller than this on the platforms the library runs on:
// writing one byte in each makes the system provide every page.
constexpr size_t kPageStep = 4096;

}  // namespace

ChunkSupply::ChunkSupply(size_t size) : size_(size) {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No second thread: the writing thread takes its chunks itself.
    }
}

ChunkSupply::~ChunkSupply() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<char[]> ChunkSupply::Take() {
    std::unique_ptr<char[]> chunk;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        chunk = std::move(ready_);
    }
    if (chunk) changed_.notify_all();
    return chunk;
}

void ChunkSupply::Run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock_);
            changed_.wait(guard, [this] { return stop_ || !ready_; });
            if (stop_) return;
        }
        std::unique_ptr<char[]> chunk;
        try {
            chunk = std::make_unique_for_overwrite<char[]>(size_);
        } catch (const std::bad_alloc&) {
            return;  // the writing thread meets the shortage itself
        }
        // Volatile, so that the writes are not left out as never read.
        volatile char* const bytes = chunk.get();
        for (size_t at = 0; at < size_; at += kPageStep) bytes[at] = 0;
        const std::lock_guard<std::mutex> guard(lock_);
        if (stop_) return;
        ready_ = std::move(chunk);
    }
}

}  // namespace tarvik
