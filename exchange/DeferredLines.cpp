#include "DeferredLines.h"

#include <new>
#include <system_error>
#include <utility>

namespace tarvik {

bool DeferredLines::Start(TMemLines& mem) {
    batch_ = handoff_.TakeEmpty();
    try {
        writer_ = std::thread([this, &mem] { Write(mem); });
    } catch (const std::system_error&) {
        batch_.reset();
        return false;
    }
    return true;
}

void DeferredLines::Add(std::string_view line, bool plain, size_t count) {
    Batch& b = *batch_;
    b.text.append(line);
    b.lines.push_back({b.text.size(), b.numbers.size(), count, plain});
    if (b.lines.size() == kBatchLines) HandOver();
}

void DeferredLines::Add(const OutputLine& line, size_t count) {
    Batch& b = *batch_;
    b.text.append(line.Text());
    b.numbers.insert(b.numbers.end(), line.Numbers().begin(), line.Numbers().end());
    b.places.insert(b.places.end(), line.Places().begin(), line.Places().end());
    b.lines.push_back({b.text.size(), b.numbers.size(), count, line.Plain()});
    if (b.lines.size() == kBatchLines) HandOver();
}

void DeferredLines::HandOver() {
    handoff_.PutFull(std::move(batch_));
    batch_ = handoff_.TakeEmpty();
    if (!batch_) {
        Finish();  // the writer stopped on an error, which this throws
        throw std::bad_alloc();
    }
}

void DeferredLines::Finish() {
    if (!writer_.joinable()) return;
    if (batch_ && !batch_->lines.empty()) handoff_.PutFull(std::move(batch_));
    batch_.reset();
    handoff_.Close(nullptr);
    writer_.join();
    const std::lock_guard<std::mutex> guard(errorLock_);
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

DeferredLines::~DeferredLines() {
    if (!writer_.joinable()) return;
    handoff_.Close(nullptr);
    writer_.join();
}

void DeferredLines::Write(TMemLines& mem) {
    try {
        std::string room;
        while (std::unique_ptr<Batch> b = handoff_.TakeFull()) {
            size_t textStart = 0, numbersStart = 0;
            for (const Batch::Line& l : b->lines) {
                std::string_view line(b->text.data() + textStart, l.textEnd - textStart);
                if (const size_t n = l.numbersEnd - numbersStart; n > 0) {
                    if (room.size() < LineRoom(line.size(), n))
                        room.resize(LineRoom(line.size(), n));
                    line = std::string_view(
                        room.data(), WriteLine(line, {b->numbers.data() + numbersStart, n},
                                               {b->places.data() + numbersStart, n}, room.data()));
                }
                if (l.plain) {
                    mem.AppendPlain(line, l.count);
                } else {
                    mem.Append(line, l.count);
                }
                textStart = l.textEnd;
                numbersStart = l.numbersEnd;
            }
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
