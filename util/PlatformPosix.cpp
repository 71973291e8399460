// POSIX side of the platform seam. The legacy code page is CP932 (Shift_JIS
// as the host's systems write it), converted by glibc's iconv; the common
// ASCII runs bypass the converter.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <mutex>
#include <new>

#include "Platform.h"
#include "PlatformKeyboard.h"
#include "Unicode.h"

namespace tarvik {

namespace {

std::string NativePath(std::u16string_view name) { return Utf16ToUtf8(name); }

// One converter per direction, opened once; the program is single-threaded
// but tests may not be, so use is serialised.
struct Converter {
    iconv_t cd;
    std::mutex lock;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
};

Converter& Decoder() {
    static Converter c("UTF-16LE", "CP932");
    return c;
}

Converter& Encoder() {
    static Converter c("CP932", "UTF-16LE");
    return c;
}

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Converts one run of non-ASCII CP932 bytes; undecodable bytes become U+FFFD.
void DecodeRun(std::string_view run, std::u16string& out) {
    Converter& c = Decoder();
    std::lock_guard<std::mutex> guard(c.lock);
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(run.data());
    size_t inLeft = run.size();
    std::string buf(run.size() * 2 + 4, '\0');
    while (inLeft > 0) {
        char* outp = buf.data();
        size_t outLeft = buf.size();
        const size_t r = iconv(c.cd, &in, &inLeft, &outp, &outLeft);
        const size_t produced = buf.size() - outLeft;
        const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
        for (size_t k = 0; k + 1 < produced; k += 2) {
            out.push_back(static_cast<char16_t>(p[k] | (p[k + 1] << 8)));
        }
        if (r == static_cast<size_t>(-1) && (errno == EILSEQ || errno == EINVAL)) {
            out.push_back(u'\uFFFD');
            const bool pair = inLeft >= 2 && IsLeadByte(static_cast<unsigned char>(*in));
            const size_t skip = pair && errno == EILSEQ ? 2 : 1;
            in += skip;
            inLeft -= skip;
            iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
        } else if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            break;
        }
    }
}

// Encodes one run of non-ASCII characters; what CP932 cannot carry becomes
// "?" (one per character, a surrogate pair being one character).
void EncodeRun(std::u16string_view run, std::string& out) {
    Converter& c = Encoder();
    std::lock_guard<std::mutex> guard(c.lock);
    for (size_t i = 0; i < run.size();) {
        size_t len = 1;
        if (run[i] >= 0xD800 && run[i] <= 0xDBFF && i + 1 < run.size() && run[i + 1] >= 0xDC00 &&
            run[i + 1] <= 0xDFFF) {
            len = 2;
        }
        char16_t units[2] = {run[i], len == 2 ? run[i + 1] : u'\0'};
        char* in = reinterpret_cast<char*>(units);
        size_t inLeft = len * 2;
        char buf[16];
        char* outp = buf;
        size_t outLeft = sizeof buf;
        iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(c.cd, &in, &inLeft, &outp, &outLeft);
        if (r == static_cast<size_t>(-1) || inLeft != 0 || r > 0) {
            out.push_back('?');
        } else {
            out.append(buf, sizeof buf - outLeft);
        }
        i += len;
    }
}

std::u16string LocaleSeparator(nl_item item, const char16_t* fallback) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return fallback;
    const char* s = nl_langinfo_l(item, loc);
    std::u16string result = (s && *s) ? Utf8ToUtf16(s) : std::u16string(fallback);
    freelocale(loc);
    return result;
}

}  // namespace

bool FileExistsSafe(std::u16string_view name) {
    if (name.empty()) return false;
    struct stat st {};
    return stat(NativePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFileSafe(std::u16string_view name) {
    if (name.empty()) return false;
    const std::string path = NativePath(name);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(path.c_str()) == 0;
}

std::u16string DecodeLegacy(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        // A run of non-ASCII characters; a lead byte carries its trail byte,
        // which may lie in the ASCII range.
        const size_t start = i;
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80) {
            i += IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        }
        if (i > bytes.size()) i = bytes.size();
        DecodeRun(bytes.substr(start, i - start), out);
    }
    return out;
}

std::string EncodeLegacy(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] < 0x80) {
            out.push_back(static_cast<char>(text[i]));
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && text[i] >= 0x80) ++i;
        EncodeRun(text.substr(start, i - start), out);
    }
    return out;
}

bool FileReader::OpenHandle(std::u16string_view name) {
    // Non-blocking, so that opening a FIFO cannot wait for a writer.
    const int fd = open(NativePath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    handle_ = fd;
    size_ =
        static_cast<uintmax_t>(st.st_size) > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(st.st_size);
    return true;
}

long long FileReader::ReadSome(char* buffer, size_t capacity) {
    for (;;) {
        const ssize_t n = read(static_cast<int>(handle_), buffer, capacity);
        if (n >= 0 || errno != EINTR) return n;
    }
}

void FileReader::CloseReader() { close(static_cast<int>(handle_)); }

bool FileWriter::OpenHandle(std::u16string_view name) {
    // Opened without truncating and without blocking (a FIFO without a
    // reader fails at once), and emptied only once it is known to be a
    // regular file.
    const int fd =
        open(NativePath(name).c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0) {
        close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    handle_ = fd;
    return true;
}

void FileWriter::Put(std::string_view bytes) {
    size_t done = 0;
    while (ok_ && done < bytes.size()) {
        const ssize_t n =
            write(static_cast<int>(handle_), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok_ = false;
        if (n > 0) done += static_cast<size_t>(n);
    }
}

bool FileWriter::CloseHandle() { return close(static_cast<int>(handle_)) == 0; }

std::u16string ProgramPath() {
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0) return {};
    buf.resize(static_cast<size_t>(n));
    return Utf8ToUtf16(buf);
}

char16_t PathSeparator() { return u'/'; }

bool EscapeKeyDown() { return false; }  // no keyboard state to ask

std::u16string LocaleDecimalSeparator() { return LocaleSeparator(RADIXCHAR, u"."); }

std::u16string LocaleThousandsSeparator() { return LocaleSeparator(THOUSEP, u","); }

}  // namespace tarvik
