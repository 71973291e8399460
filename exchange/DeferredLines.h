// The writer's lines written on a second thread during a bulk re-emission:
// the re-emission decides each line (its attribute commands, its operands)
// and hands it over with its numbers unwritten; the other thread writes the
// numbers, which cost the most, and appends the lines to the buffer in order.
// When that thread falls behind, the re-emission writes the numbers of a
// batch itself rather than wait for it.
#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "LineBatch.h"
#include "MemLines.h"
#include "PieceHandoff.h"

namespace tarvik {

class DeferredLines {
public:
    // False when no second thread can be had: then the lines are written
    // in turn as before.
    bool Start(TMemLines& mem);
    // Waits for the last line; what went wrong on the other thread is thrown
    // here. Nothing is handed over after it.
    void Finish();
    ~DeferredLines();

    // Line number `count`: a line as it stands, or one with numbers to write.
    void Add(std::string_view line, size_t count);
    void Add(const OutputLine& line, size_t count);

private:
    static constexpr size_t kBatchLines = 4096;
    static constexpr size_t kBatchesInFlight = 3;

    PieceHandoff<LineBatch> handoff_{kBatchesInFlight};
    std::unique_ptr<LineBatch> batch_;  // the one being filled
    std::thread writer_;
    std::mutex errorLock_;
    std::exception_ptr error_;

    void Write(TMemLines& mem);
    void HandOver();
};

}  // namespace tarvik
