// The C interface when memory runs out, as a failing allocator makes it
// run out: each allocation of a call fails in turn, once or from there on,
// until the call gets through; after every failure the handle must still be
// used as a caller uses it (its counts and arrays read, the answer
// re-emitted and taken, the handle freed) and be as it was before the call.
// This program's operator new stands in for the library's.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tarvik/tarvik.h"

namespace {

// The allocation, counted from the moment the shortage is armed, that
// fails first (0: none), and whether the ones after it fail too.
std::atomic<long> allocations{0};
std::atomic<long> failFrom{0};
std::atomic<bool> lasting{false};

// Whether this allocation fails.
bool Fails() noexcept {
    const long at = failFrom.load();
    if (at <= 0) return false;
    const long k = ++allocations;
    return k == at || (lasting.load() && k > at);
}

void* Allocate(size_t n) noexcept { return Fails() ? nullptr : std::malloc(n == 0 ? 1 : n); }

void* AllocateOrThrow(size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(size_t n, std::align_val_t align) noexcept {
    if (Fails()) return nullptr;
    const auto a = static_cast<size_t>(align);
    return std::aligned_alloc(a, (n + a - 1) / a * a);
}

}  // namespace

void* operator new(size_t n) { return AllocateOrThrow(n); }
void* operator new[](size_t n) { return AllocateOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(size_t n, std::align_val_t a) {
    if (void* p = AllocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using tarvik::test::ReadBytes;
using tarvik::test::TempDir;
using tarvik::test::WriteBytes;

// Memory runs short for the calls made while one is alive.
struct Shortage {
    Shortage(long from, bool last) {
        allocations = 0;
        lasting = last;
        failFrom = from;
    }
    ~Shortage() { failFrom = 0; }
    bool Reached() const { return allocations >= failFrom; }
};

// Every kind of entity, texts and dimensions with strings among them.
const std::string kHostPath = TARVIK_FIXTURES_DIR "/every-kind.txt";
const std::string& HostFile() {
    static const std::string bytes = ReadBytes(kHostPath);
    return bytes;
}

// What a caller sees of a handle, read through every getter: each kind's
// count and records, the index (each entry naming a record that is there),
// the strings, the picked points; the answer last taken.
std::string Look(tarvik_data* jw) {
    std::string seen;
    int32_t entries = 0;
    const tarvik_entry* index = tarvik_index(jw, &entries);
    int32_t counts[16] = {};
    for (int kind = 1; kind <= 15; ++kind) {
        counts[kind] = tarvik_count(jw, static_cast<tarvik_kind>(kind));
        seen += std::to_string(counts[kind]) + " ";
    }
    for (int32_t k = 0; k < entries; ++k) {
        EXPECT_GE(index[k].yn, 1);
        EXPECT_LE(index[k].yn, 15);
        if (index[k].yn >= 1 && index[k].yn <= 15) {
            EXPECT_LT(index[k].no, counts[index[k].yn]);
        }
    }
    int32_t n = 0;
    const tarvik_line* lines = tarvik_lines(jw, &n);
    EXPECT_EQ(n, counts[TARVIK_LINE]);
    for (int32_t k = 0; k < n; ++k) seen += std::to_string(lines[k].x2) + " ";
    if (const tarvik_text* texts = tarvik_texts(jw, &n)) {
        for (int32_t k = 0; k < n; ++k) seen += std::string(texts[k].st) + texts[k].fo;
    }
    if (const tarvik_dim* dims = tarvik_dims(jw, &n)) {
        for (int32_t k = 0; k < n; ++k) seen += dims[k].txt.st;
    }
    if (const tarvik_block* blocks = tarvik_blocks(jw, &n)) {
        for (int32_t k = 0; k < n; ++k) seen += blocks[k].nam;
    }
    seen += tarvik_current_font(jw);
    seen += tarvik_layer_name(jw, 0, 1);
    tarvik_picked_point p{};
    EXPECT_EQ(tarvik_picked(jw, 2, &p), TARVIK_OK);
    seen += std::to_string(p.x);
    tarvik_header h{};
    EXPECT_EQ(tarvik_header_of(jw, &h), TARVIK_OK);
    seen += std::to_string(h.LGrpScale[1]);
    return seen;
}

std::string Answer(tarvik_data* jw) {
    const char* bytes = nullptr;
    size_t size = 0;
    EXPECT_EQ(tarvik_answer(jw, &bytes, &size), TARVIK_OK);
    return std::string(bytes, size);
}

// A handle that has read the host file and written a line of its answer.
tarvik_data* Prepared() {
    tarvik_data* jw = tarvik_new();
    EXPECT_EQ(tarvik_read_bytes(jw, HostFile().data(), HostFile().size()), TARVIK_OK);
    EXPECT_EQ(tarvik_s_init(jw), TARVIK_OK);
    EXPECT_EQ(tarvik_s_line(jw, 0, 0, 5, 5), TARVIK_OK);
    return jw;
}

// After a failure: the handle in use as a caller goes on with it.
void UseAfterwards(tarvik_data* jw) {
    Look(jw);
    EXPECT_EQ(tarvik_a_text(jw, nullptr, 0, 1, 1, 2, 1, "後"), TARVIK_OK);
    EXPECT_EQ(tarvik_s_ent_allp(jw, -1, -1, -1, -1, -1, -1, -1, -1), TARVIK_OK);
    Look(jw);
    EXPECT_NE(Answer(jw).find("ch 1 1 2 1"), std::string::npos) << "re-emitted whole";
}

struct Operation {
    const char* name;
    tarvik_status (*call)(tarvik_data* jw, const std::string& file);
    bool changes;  // a success changes what Look sees
};

// Each allocation of `op` fails in turn (once, or from there on) until the
// call gets through; a failure says so, and leaves the handle as it was
// before, in use afterwards.
void FailEachAllocation(const Operation& op, const std::string& file) {
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "the shortage lasts" : "one allocation fails");
        bool through = false;
        for (long at = 1; !through && at < 100000; ++at) {
            SCOPED_TRACE("allocation " + std::to_string(at));
            tarvik_data* jw = Prepared();
            const std::string before = Look(jw);
            const char* font = tarvik_current_font(jw);  // handed out before the call
            const std::string fontBefore = font;
            const std::string answerBefore = Answer(jw);
            tarvik_status status;
            bool reached;
            {
                const Shortage shortage(at, last);
                status = op.call(jw, file);
                reached = shortage.Reached();
            }
            through = !reached;
            if (status == TARVIK_OK) {
                WriteBytes(file, "old");  // for the next round
                if (!op.changes) {
                    EXPECT_EQ(Look(jw), before);
                }
            } else {
                EXPECT_EQ(status, TARVIK_OUT_OF_MEMORY) << tarvik_last_error(jw);
                // What was handed out stays, but for a collection's (which may move the
                // records, failing or not).
                if (!op.changes) {
                    EXPECT_EQ(fontBefore, font) << "what was handed out stays";
                }
                EXPECT_EQ(Look(jw), before) << "as before the call";
                EXPECT_EQ(Answer(jw), answerBefore) << "no half command";
                EXPECT_EQ(ReadBytes(file), "old") << "the file as it was";
            }
            UseAfterwards(jw);
            tarvik_free(jw);
        }
        EXPECT_TRUE(through);
    }
}

TEST(CInterfaceShortOfMemory, EveryCallLeavesTheHandleUsable) {
    TempDir dir;
    const Operation operations[] = {
        {"open",
         [](tarvik_data* jw, const std::string&) { return tarvik_open(jw, kHostPath.c_str()); },
         false},
        {"read bytes",
         [](tarvik_data* jw, const std::string&) {
             return tarvik_read_bytes(jw, HostFile().data(), HostFile().size());
         },
         false},
        {"collect a text",
         [](tarvik_data* jw, const std::string&) {
             return tarvik_a_text(jw, nullptr, 0, 1, 2, 3, 4, "集めた文字");
         },
         true},
        {"collect a dimension",
         [](tarvik_data* jw, const std::string&) {
             return tarvik_a_dim(jw, nullptr, 0, 0, 10, 0, 0, 1, 1, 0, "");
         },
         true},
        {"collect a line",
         [](tarvik_data* jw, const std::string&) { return tarvik_a_line(jw, nullptr, 0, 0, 7, 7); },
         true},
        {"re-emit",
         [](tarvik_data* jw, const std::string&) {
             return tarvik_s_ent_all(jw, -1, -1, -1, -1, -1, -1, -1, -1);
         },
         false},
        {"re-emit with polylines",
         [](tarvik_data* jw, const std::string&) {
             return tarvik_s_ent_allp(jw, 3, -1, 2, -1, -1, -1, -1, -1);
         },
         false},
        {"write a text",
         [](tarvik_data* jw, const std::string&) {
             return tarvik_s_text(jw, 1, 0, 0, 1, 0, "書いた文字");
         },
         false},
        {"take the answer",
         [](tarvik_data* jw, const std::string&) {
             const char* bytes = nullptr;
             size_t size = 0;
             return tarvik_answer(jw, &bytes, &size);
         },
         false},
        {"hand out the texts",
         [](tarvik_data* jw, const std::string&) {
             int32_t n = 0;
             return tarvik_texts(jw, &n) && n > 0 ? TARVIK_OK : TARVIK_OUT_OF_MEMORY;
         },
         false},
        {"save",
         [](tarvik_data* jw, const std::string& file) { return tarvik_save(jw, file.c_str()); },
         false},
    };
    const std::string target = dir.File("answer.txt");
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        WriteBytes(target, "old");
        FailEachAllocation(op, target);
        // A save that failed left no new file of its own behind.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(files, 1u);
    }
}

TEST(CInterfaceShortOfMemory, ANewHandleIsNullOrWhole) {
    for (const bool last : {false, true}) {
        tarvik_data* jw = nullptr;
        for (long at = 1; !jw && at < 100000; ++at) {
            {
                const Shortage shortage(at, last);
                jw = tarvik_new();
            }
            if (jw) break;
            EXPECT_EQ(tarvik_last_error(jw), std::string("no handle"));
        }
        ASSERT_NE(jw, nullptr);
        Look(jw);
        EXPECT_EQ(tarvik_last_read(jw), TARVIK_NO_FILE);
        tarvik_free(jw);
    }
}

}  // namespace
