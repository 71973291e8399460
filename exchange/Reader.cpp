// Reading the host's exchange file: its encoding, its pieces and the two
// threads that read a large one; the lines themselves go to LineReader.h.
//
// The file is read in pieces and split into lines on its bytes. A line of
// ASCII, which is nearly every line, is tokenized and parsed as it stands;
// only a line with other characters is decoded to UTF-16 first, so that each
// character is whole before the line is split.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "AttributeRules.h"
#include "JwwGaibu.h"
#include "LineReader.h"
#include "LineSplitter.h"
#include "LineTokenizer.h"
#include "MyFunc.h"
#include "PieceHandoff.h"
#include "Platform.h"
#include "ReaderProbe.h"
#include "TextArena.h"
#include "TextLines.h"
#include "Unicode.h"

namespace tarvik {

namespace {

// The piece of the file in memory at a time; tests make it small, so that
// the pieces part a small file everywhere.
constexpr size_t kReadPiece = size_t{1} << 18;
std::atomic<size_t> readPiece{kReadPiece};
size_t ReadPiece() { return readPiece.load(std::memory_order_relaxed); }

// A line beyond ASCII as UTF-16, into `out`, whose room is kept from line to
// line.
void DecodeLine(std::string_view line, bool utf8, std::u16string& out) {
    if (utf8) {
        out.resize(line.size());  // never more units than bytes
        out.resize(Utf8ToUtf16(line, out.data()));
    } else {
        DecodeLegacy(line, out);
    }
}

}  // namespace

void TJGdata::EndEntity(bool lineSegment) {
    w_Attr = 0;
    w_IPNo = 0;
    if (!lineSegment) w_CrvFl = w_DimFl = false;
}

// A text record's style from the attribute context: kinds 1 to 10 take the
// host's text kind, and the text's colour is the text colour.
void TJGdata::StoreText(TJwwEntText& t, Integer no) const {
    SetEntAttr(t.att);
    t.no = no;
    t.cc = w_Mbs;
    t.cn = w_Mjs;
    const TextKindChoice k = IsHostTextKind(t.cn)
                                 ? HostTextKind(Mojisyu, t.cn)
                                 : TextKindChoice{t.cn, w_MjsW, w_MjsH, w_MjsD, w_MjsC};
    t.mw = k.mw, t.mh = k.mh, t.md = k.md, t.att.Col = k.col;
    t.fo = w_Font;
}

// Applies the lines of an 8-bit file as they are split: each ASCII line
// straight through the byte reader, each other line decoded first.
class TJGdata::ByteLines {
public:
    ByteLines(TJGdata& jg, bool utf8) : bytes_(jg), wide_(jg), utf8_(utf8) {}

    bool Feed(std::string_view piece) { return splitter_.Feed(piece); }
    void Finish() { splitter_.Finish(); }

    void operator()(std::string_view line, bool beyondAscii, bool /*carried*/) {
        if (!beyondAscii) return bytes_.Apply(line);
        DecodeLine(line, utf8_, decoded_);
        wide_.Apply(decoded_);
    }

private:
    LineReader<char> bytes_;
    LineReader<char16_t> wide_;
    bool utf8_;
    std::u16string decoded_;
    LineSplitter<ByteLines> splitter_{*this};
};

namespace {

// Room for the lines carried from one piece into the next, one a piece: a
// longer one takes a buffer of its own.
constexpr size_t kCarriedRoom = 4096;

// A piece of the file, split into lines and tokenized on one thread, to be
// applied on another. The tokens are views of the piece's bytes and of the
// texts kept beside them.
struct TokenizedPiece {
    // Where a line's numbers are when they were not parsed ahead.
    static constexpr size_t kNotParsed = ~size_t{0};
    struct Line {
        size_t first;    // the line's first token in `tokens` or `wideTokens`
        size_t numbers;  // the number of its first token in `numbers` or `wideNumbers`
        int count;
        bool wide;
    };
    std::string bytes;  // the piece, with kPadBytes after it
    // Carried lines and joined tokens, padded as the piece is; decoded lines
    // and their joined tokens, which are parsed without looking past them.
    TextArena<char> texts{kPadBytes};
    TextArena<char16_t> wideTexts{0};
    std::vector<std::string_view> tokens;  // every ASCII line's tokens in turn
    std::vector<std::u16string_view> wideTokens;
    // Each token's number, for the lines whose numbers were parsed ahead.
    std::vector<double> numbers, wideNumbers;
    std::vector<Line> lines;
    bool more = true;  // false once a NUL ended the text

    void Clear() {
        texts.Clear();
        wideTexts.Clear();
        tokens.clear();
        wideTokens.clear();
        numbers.clear();
        wideNumbers.clear();
        lines.clear();
        more = true;
    }
};

std::function<bool()>& NumbersAheadProbe() {
    static std::function<bool()> probe;
    return probe;
}

// The maker's side: reads the file, splits and tokenizes each piece into a
// TokenizedPiece. It holds no exchange object: what it makes is only data.
class PieceTokenizer {
public:
    PieceTokenizer(bool utf8, const std::function<bool()>& probe) : utf8_(utf8), probe_(probe) {}

    // Reads pieces from the file until its end or a NUL, the first one
    // given already read (`got` bytes, the lines from `skip` on). The end of
    // the file makes a piece of its own, with the last line if it had no
    // break.
    void Run(FileReader& file, std::string first, size_t got, size_t skip,
             PieceHandoff<TokenizedPiece>& handoff) {
        handoff_ = &handoff;
        for (bool firstPiece = true;; firstPiece = false) {
            std::unique_ptr<TokenizedPiece> piece = handoff.TakeEmpty();
            if (!piece) return;
            piece->Clear();
            piece->texts.Reserve(kCarriedRoom);
            // Decoded lines are never longer than their bytes; the room
            // is twice the piece, for the joined tokens besides.
            piece->wideTexts.Reserve(2 * ReadPiece());
            numbersAhead_ = AskNumbersAhead();
            if (firstPiece) {
                piece->bytes = std::move(first);
            } else {
                piece->bytes.resize(ReadPiece() + kPadBytes);
                got = file.Read(piece->bytes.data(), ReadPiece());
                skip = 0;
            }
            piece_ = piece.get();
            if (got == 0) {
                splitter_.Finish();
                piece->more = false;
            } else {
                piece->more =
                    splitter_.Feed(std::string_view(piece->bytes.data() + skip, got - skip));
            }
            const bool more = piece->more;
            handoff.PutFull(std::move(piece));
            if (!more) return;
        }
    }

    void operator()(std::string_view line, bool beyondAscii, bool carried) {
        TokenizedPiece& piece = *piece_;
        if (!beyondAscii) {
            // A line carried over from the last piece lies in the splitter's
            // buffer, which the next carried line reuses.
            if (carried) line = piece.texts.Keep(line);
            Keep(bytes_, line, piece.tokens, piece.numbers, piece.texts);
        } else {
            DecodeLine(line, utf8_, decoded_);
            Keep(wide_, piece.wideTexts.Keep(decoded_), piece.wideTokens, piece.wideNumbers,
                 piece.wideTexts);
        }
    }

private:
    lines::LineTokenizer<char> bytes_;
    lines::LineTokenizer<char16_t> wide_;
    bool utf8_;
    std::u16string decoded_;
    const std::function<bool()>& probe_;
    TokenizedPiece* piece_ = nullptr;
    LineSplitter<PieceTokenizer> splitter_{*this};
    PieceHandoff<TokenizedPiece>* handoff_ = nullptr;
    // The numbers are parsed here while the user has pieces to apply, and
    // left to it while it has none: whichever thread has time parses them.
    // Asked again every so many lines; each line notes whether its numbers
    // were parsed, so the answer may change at any line.
    static constexpr unsigned kAskEvery = 256;
    bool numbersAhead_ = false;
    unsigned untilAsk_ = kAskEvery;

    bool AskNumbersAhead() { return probe_ ? probe_() : handoff_->FullReady(); }

    // Tokenizes the line into the piece, with the numbers its tokens spell
    // when they are parsed ahead; a joined token moves into the piece's
    // texts, padded like a line.
    template <typename Char>
    void Keep(lines::LineTokenizer<Char>& tokenizer, View<Char> line,
              std::vector<View<Char>>& tokens, std::vector<double>& numbers,
              TextArena<Char>& texts) {
        const int count = tokenizer.Split(line);
        const size_t first = tokens.size();
        tokens.insert(tokens.end(), tokenizer.Tokens(), tokenizer.Tokens() + count);
        if (tokenizer.LastJoined()) tokens.back() = texts.Keep(tokens.back());
        if (probe_ || --untilAsk_ == 0) {
            untilAsk_ = kAskEvery;
            numbersAhead_ = AskNumbersAhead();
        }
        size_t at = TokenizedPiece::kNotParsed;
        if (numbersAhead_) {
            at = numbers.size();
            for (size_t k = first; k < tokens.size(); ++k) {
                numbers.push_back(lines::TokenNumber(tokens[k]));
            }
        }
        piece_->lines.push_back({first, at, count, std::is_same_v<Char, char16_t>});
    }
};

}  // namespace

void SetNumbersAheadProbe(std::function<bool()> probe) { NumbersAheadProbe() = std::move(probe); }

void SetReadPieceSize(size_t bytes) { readPiece.store(bytes == 0 ? kReadPiece : bytes); }

void TJGdata::ReadTempText(std::u16string_view text) {
    LineReader<char16_t> reader(*this);
    ForEachTextLine(text, [&reader](std::u16string_view line) { reader.Apply(line); });
}

void TJGdata::ReadTempBytes(std::string_view all) {
    size_t mark = 0;
    const TextEncoding encoding = DetectEncoding(all, mark);
    MojiCode = encoding == TextEncoding::Utf8Bom;
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        ReadTempText(Utf16BytesToText(all.substr(mark), encoding == TextEncoding::Utf16BE));
        lastRead_ = ReadOutcome::Read;
        readWhy_ = ReadError::None;
        return;
    }
    // Through a padded piece, as the file is read.
    const size_t size = ReadPiece();
    std::string piece(std::min(size, all.size() - mark) + kPadBytes, '\0');
    ByteLines lines(*this, MojiCode);
    for (size_t at = mark; at < all.size(); at += size) {
        const size_t n = std::min(size, all.size() - at);
        std::memcpy(piece.data(), all.data() + at, n);
        if (!lines.Feed(std::string_view(piece.data(), n))) break;
    }
    lines.Finish();
    lastRead_ = ReadOutcome::Read;
    readWhy_ = ReadError::None;
}

bool TJGdata::OpenTempFile(std::u16string_view fn) {
    MojiCode = false;
    // The reader tells a missing file, a folder, a pipe or a device apart.
    FileReader file(fn, kMaxExchangeFileBytes);
    const auto failed = [this, &file] {
        readWhy_ = file.Error();
        lastRead_ = readWhy_ == ReadError::NoFile     ? ReadOutcome::NoFile
                    : readWhy_ == ReadError::TooLarge ? ReadOutcome::TooLarge
                                                      : ReadOutcome::Unreadable;
    };
    if (!file.Ok()) {
        failed();
        return false;
    }
    lastRead_ = ReadOutcome::Read;
    readWhy_ = ReadError::None;
    try {
        if (!ReadTempFile(file)) failed();
    } catch (const std::bad_alloc&) {
        lastRead_ = ReadOutcome::OutOfMemory;  // more entities than memory holds
        readWhy_ = ReadError::Other;
    }
    if (lastRead_ != ReadOutcome::Read) {
        // Unreadable after all: as if there were no file.
        DataFree();
        DataInit();
    }
    return false;  // false after a good read too: callers go by the fields read
}

bool TJGdata::ReadTempFile(FileReader& file) {
    // The first piece holds the byte-order mark whole, however small the
    // pieces are; a small file (as the host's usually is) takes room for
    // itself, a page at least, not for a whole piece.
    constexpr size_t kSmallFileRoom = 4096;
    const size_t size =
        std::max(std::min(ReadPiece(), std::max(file.Size() + 1, kSmallFileRoom)), kLongestMark);
    std::string piece(size + kPadBytes, '\0');
    size_t got = 0;
    for (size_t n; got < kLongestMark && (n = file.Read(piece.data() + got, size - got)) > 0;) {
        got += n;
    }
    // The byte-order mark decides; a file of UTF-16 is read whole, the rare case.
    size_t mark = 0;
    const TextEncoding encoding = DetectEncoding(std::string_view(piece.data(), got), mark);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        std::string all(piece.data(), got);
        for (size_t n; (n = file.Read(piece.data(), size)) > 0;) all.append(piece.data(), n);
        if (!file.Ok()) return false;
        ReadTempBytes(all);
        return true;
    }
    MojiCode = encoding == TextEncoding::Utf8Bom;
    if (got >= file.Size()) return ReadPieces(file, piece, got, mark);  // one piece: no gain

    // Two threads: one reads, splits and tokenizes the pieces, this one
    // applies their lines in order, so that reading a large file takes about
    // as long as applying it.
    constexpr size_t kPiecesInFlight = 3;
    PieceHandoff<TokenizedPiece> handoff(kPiecesInFlight);
    const size_t fileSize = file.Size();
    const bool utf8 = MojiCode;
    const std::function<bool()> probe = NumbersAheadProbe();
    std::thread maker;
    try {
        maker = std::thread([&, utf8] {
            std::exception_ptr error;
            try {
                PieceTokenizer(utf8, probe).Run(file, std::move(piece), got, mark, handoff);
            } catch (...) {
                error = std::current_exception();
            }
            handoff.Close(error);
        });
    } catch (const std::system_error&) {
        return ReadPieces(file, piece, got, mark);  // no second thread: in turn
    }
    // However this thread leaves, the maker stops and is waited for.
    struct Join {
        std::thread& thread;
        PieceHandoff<TokenizedPiece>& handoff;
        ~Join() {
            handoff.Stop();
            thread.join();
        }
    } join{maker, handoff};

    LineReader<char> bytes(*this);
    LineReader<char16_t> wide(*this);
    bool firstPiece = true, reserved = false;
    while (std::unique_ptr<TokenizedPiece> p = handoff.TakeFull()) {
        const auto numbers = [](const std::vector<double>& all, size_t at) {
            return at == TokenizedPiece::kNotParsed ? nullptr : all.data() + at;
        };
        for (const TokenizedPiece::Line& line : p->lines) {
            if (line.wide) {
                wide.ApplyTokens(p->wideTokens.data() + line.first,
                                 numbers(p->wideNumbers, line.numbers), line.count);
            } else {
                bytes.ApplyTokens(p->tokens.data() + line.first, numbers(p->numbers, line.numbers),
                                  line.count);
            }
        }
        if (firstPiece && p->more) {
            ReserveForMore(static_cast<double>(fileSize) / static_cast<double>(got));
            reserved = true;
        }
        firstPiece = false;
        handoff.PutEmpty(std::move(p));
    }
    if (reserved) ReleaseReservedRoom();
    // The maker has closed the handoff after its last read: its file is
    // this thread's to ask again.
    if (const std::exception_ptr error = handoff.Error()) std::rethrow_exception(error);
    return file.Ok();
}

bool TJGdata::ReadPieces(FileReader& file, std::string& piece, size_t got, size_t mark) {
    ByteLines lines(*this, MojiCode);
    bool more = lines.Feed(std::string_view(piece.data() + mark, got - mark));
    const bool reserved = more && got < file.Size();
    if (reserved) ReserveForMore(static_cast<double>(file.Size()) / static_cast<double>(got));
    while (more && (got = file.Read(piece.data(), piece.size() - kPadBytes)) > 0) {
        more = lines.Feed(std::string_view(piece.data(), got));
    }
    if (!file.Ok()) return false;
    lines.Finish();
    if (reserved) ReleaseReservedRoom();
    return true;
}

}  // namespace tarvik
