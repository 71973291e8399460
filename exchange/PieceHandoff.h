// Hands pieces of work from the thread that makes them to the thread that
// uses them, in order and a few at a time: full pieces one way, used ones
// back to be filled again, so that nothing is allocated per piece.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace tarvik {

template <typename Piece>
class PieceHandoff {
public:
    explicit PieceHandoff(size_t pieces) {
        for (size_t k = 0; k < pieces; ++k) empty_.push_back(std::make_unique<Piece>());
    }

    // The maker's side. A piece to fill, or null once the user stopped.
    std::unique_ptr<Piece> TakeEmpty() { return Take(empty_, stopped_); }
    void PutFull(std::unique_ptr<Piece> piece) { Put(full_, std::move(piece)); }
    // No more pieces; `error` is what went wrong on the way, if anything.
    void Close(std::exception_ptr error) {
        const std::lock_guard<std::mutex> guard(lock_);
        closed_ = true;
        error_ = error;
        changed_.notify_all();
    }

    // Whether a full piece waits for the user: when none does, the user
    // waits, and the maker may leave some of its work to it.
    bool FullReady() {
        const std::lock_guard<std::mutex> guard(lock_);
        return !full_.empty();
    }

    // The user's side. The next full piece, or null after the last one.
    std::unique_ptr<Piece> TakeFull() { return Take(full_, closed_); }
    void PutEmpty(std::unique_ptr<Piece> piece) { Put(empty_, std::move(piece)); }
    // The user takes no more pieces: the maker's next take ends it.
    void Stop() {
        const std::lock_guard<std::mutex> guard(lock_);
        stopped_ = true;
        changed_.notify_all();
    }
    // What went wrong on the maker's side; read after the last piece.
    std::exception_ptr Error() {
        const std::lock_guard<std::mutex> guard(lock_);
        return error_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Piece>> empty_, full_;
    bool closed_ = false, stopped_ = false;
    std::exception_ptr error_;

    std::unique_ptr<Piece> Take(std::deque<std::unique_ptr<Piece>>& from, const bool& over) {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [&] { return !from.empty() || over || stopped_; });
        if (from.empty() || stopped_) return nullptr;
        std::unique_ptr<Piece> piece = std::move(from.front());
        from.pop_front();
        return piece;
    }
    void Put(std::deque<std::unique_ptr<Piece>>& to, std::unique_ptr<Piece> piece) {
        const std::lock_guard<std::mutex> guard(lock_);
        to.push_back(std::move(piece));
        changed_.notify_all();
    }
};

}  // namespace tarvik
