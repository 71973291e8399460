/*
 * Collects lines in batches and has a second thread append them to the TMemLines buffer. Add fills
 * batch_; at kBatchLines lines HandOver trades it through handoff_ for an empty one, while Write
 * appends full batches, clears them and returns them for refilling. Add uses batch_ unchecked, so
 * Start must have returned true first. Finish sends the partly filled last batch, joins the thread
 * and rethrows its error.
 */
#include "DeferredLines.h"

#include <new>
#include <system_error>
#include <utility>

namespace tarvik {

bool DeferredLines::Start(TMemLines& mem) {
    batch_ = handoff_.TakeEmpty();
    try {
        // The thread holds a reference to mem, so mem must outlive it.
        writer_ = std::thread([this, &mem] { Write(mem); });
    } catch (const std::system_error&) {
        batch_.reset();
        return false;
    }
    return true;
}

void DeferredLines::Add(std::string_view line, size_t count) {
    batch_->Add(line, count);
    if (batch_->Lines() == kBatchLines) HandOver();
}

void DeferredLines::Add(const OutputLine& line, size_t count) {
    batch_->Add(line, count);
    if (batch_->Lines() == kBatchLines) HandOver();
}

void DeferredLines::HandOver() {
    if (!handoff_.EmptyReady()) batch_->WriteNumbers();  // rather than wait
    handoff_.PutFull(std::move(batch_));
    batch_ = handoff_.TakeEmpty();
    if (!batch_) {
        Finish();  // the writer stopped on an error, which this throws
        throw std::bad_alloc();
    }
}

void DeferredLines::Finish() {
    if (!writer_.joinable()) return;
    if (batch_ && batch_->Lines() > 0) handoff_.PutFull(std::move(batch_));
    batch_.reset();
    handoff_.Close(nullptr);
    writer_.join();
    const std::lock_guard<std::mutex> guard(errorLock_);
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

DeferredLines::~DeferredLines() {
    // Still joinable here means Finish has not joined; destroying a joinable std::thread would
    // terminate the program. Lines left in batch_ are dropped.
    if (!writer_.joinable()) return;
    handoff_.Close(nullptr);
    writer_.join();
}

void DeferredLines::Write(TMemLines& mem) {
    try {
        std::string room;
        while (std::unique_ptr<LineBatch> b = handoff_.TakeFull()) {
            b->AppendTo(mem, room);
            b->Clear();
            handoff_.PutEmpty(std::move(b));
        }
    } catch (...) {
        {
            const std::lock_guard<std::mutex> guard(errorLock_);
            error_ = std::current_exception();
        }
        handoff_.Stop();
    }
}

}  // namespace tarvik
