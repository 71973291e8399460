// The one seam between the product and the operating system: files and their
// encodings, the program's own path, the Esc key and the locale's number
// separators. PlatformPosix.cpp and PlatformWin32.cpp implement it; nothing
// else in the library or the command calls the operating system (the
// stand-in host's own helpers live in tools/).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Unicode.h"

namespace tarvik {

// Paths are held as UTF-16 everywhere, and meet the system here. A path
// given as bytes (by a C caller, on a command line) reaches the file system
// as those bytes on POSIX, where a name is bytes: what is no UTF-8 in it is
// kept byte for byte (Utf8ToUtf16KeepingBytes), never turned into another
// name. On Windows, whose names are UTF-16, bytes that are no UTF-8 name no
// file: false.
bool PathFromBytes(std::string_view bytes, std::u16string& path);
// A path as bytes, for messages and for the system calls of the stand-in
// host: on POSIX the name's own bytes, on Windows its UTF-8.
std::string PathBytes(std::u16string_view path);

// Why a file could not be read: nothing there, or what stands there instead
// of a plain file, or what failed.
enum class ReadError {
    None,
    NoFile,
    Folder,
    Fifo,
    Device,
    NotPlainFile,  // another kind of thing: a socket, ...
    NoPermission,
    TooLarge,
    InputOutput,
    Other
};
// The reason in words ("a folder", "no permission", ...), for the stand-in
// host's and the C interface's messages.
std::string_view ReadErrorText(ReadError why);

struct TextFile {
    bool ok = false;  // the file could be opened and read
    ReadError why = ReadError::None;
    TextEncoding encoding = TextEncoding::Legacy;
    std::u16string text;  // decoded, without the byte-order mark
};

// False for an empty name; otherwise whether a regular file (not a folder, a
// pipe or a device) exists, following symbolic links.
bool FileExistsSafe(std::u16string_view name);
// False for an empty name or when the file cannot be deleted; never throws.
bool DeleteFileSafe(std::u16string_view name);

// Reads a regular file of at most `maxBytes` piece by piece. A file that
// cannot be opened or read, is no regular file (a pipe or a device, which
// could block or never end, is looked at but never opened) or is larger
// counts as unreadable, and Error says why.
class FileReader {
public:
    FileReader(std::u16string_view name, size_t maxBytes);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    // Opened as a readable file, and every read so far succeeded.
    bool Ok() const { return ok_; }
    // The size when it was opened.
    size_t Size() const { return size_; }
    // Up to `capacity` bytes into `buffer`; 0 at the end, or once not Ok.
    size_t Read(char* buffer, size_t capacity);
    // Why it is not Ok; None while it is.
    ReadError Error() const { return error_; }

private:
    bool ok_ = false;
    bool open_ = false;
    ReadError error_ = ReadError::None;
    std::intptr_t handle_ = -1;
    size_t size_ = 0, read_ = 0, max_ = 0;

    // The platform's part: open a regular file (setting size_, or error_
    // when it fails), read some bytes (-1 on failure, setting error_), close.
    bool OpenHandle(std::u16string_view name);
    long long ReadSome(char* buffer, size_t capacity);
    void CloseReader();
};

// Reads the whole of a file as FileReader does; false when it is unreadable
// (`why` then says why) or does not fit in memory.
bool ReadFileBytes(std::u16string_view name, std::string& bytes, size_t maxBytes,
                   ReadError* why = nullptr);

// Reads a whole file as ReadFileBytes does, decoding by its byte-order mark
// or else the legacy code page (the ANSI code page on Windows, CP932
// elsewhere).
TextFile ReadTextFile(std::u16string_view name, size_t maxBytes);
// Why a file could not be written.
enum class WriteError { None, DiskFull, NoPermission, NoFolder, InputOutput, LinkLoop, Other };
// The reason in words, for the stand-in host's and the C interface's messages.
std::string_view WriteErrorText(WriteError why);

// Writes a whole file anew as FileWriter does; true only when it is in place.
bool WriteWholeFile(std::u16string_view name, std::string_view bytes, WriteError* why = nullptr);

// Writes a file anew, all or nothing: into a new file beside it, which takes
// the old one's place (one rename, the folder then synced) only once every
// byte is written and on the disk. Until then, and whenever writing fails,
// the old file stays as it was, and a writer that stops halfway (killed, or
// destroyed without Close) leaves no half file behind. A failure removes only
// the new file this writer made, never the old file or a link to it. The
// writer holds a lock on its new file for the file's whole life; the next
// save of the same file removes a new file left beside it only when it can
// take that lock (its writer is gone, in whatever process, container or
// machine it ran). Something there that is not a regular file (a folder, a
// pipe, a device) is left alone and counts as a failure. The file stays what
// it was:
//  - the new file takes the old one's permissions, access list and the
//    extended attributes the process may set (and owner and group where it
//    may set them); on Windows the old file's access rules;
//  - a symbolic link stays a link: the file it leads to is replaced, or made
//    when it is not there; links that go round in a loop are refused;
//  - a read-only file (no write permission for anyone; Windows: the
//    read-only attribute) is refused for every user, and left as it was;
//  - a file with more than one name (hard links), one beside which no new
//    file can be made (a folder closed to the writer, a name too long for a
//    new one) or whose attributes the new file cannot take, but that may
//    itself be written, is written in place: the whole of it is gathered
//    first, then, under a lock on the file that keeps any other writer out,
//    written in one pass and synced. A full disk that the file system reports
//    beforehand leaves the file as it was; a write that fails on the way
//    leaves it empty. A writer killed (or a power cut) during that one pass
//    can leave it empty or holding the first part of the new content.
class FileWriter {
public:
    explicit FileWriter(std::u16string_view name);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    void Write(std::string_view bytes);
    // Puts the new file in place; false, with the old file as it was, when
    // any step failed.
    bool Close();
    WriteError Error() const { return error_; }

private:
    static constexpr size_t kBuffer = size_t{1} << 20;
    bool ok_ = false;
    bool open_ = false;
    bool inPlace_ = false;  // writing the file itself, not a new one beside it
    std::intptr_t handle_ = -1;
    std::intptr_t lock_ = -1;  // keeps the new file's lock once handle_ is closed
    std::u16string name_;
    std::u16string target_;  // the file replaced: name_, or where its link leads
    std::u16string temp_;
    // POSIX: temp_ as the system names it, made with it, so that removing
    // the new file asks for no memory.
    std::string tempPath_;
    WriteError error_ = WriteError::None;
    std::string buffer_;  // written in place: the whole content, until Close
    void Fail(WriteError why) {
        if (error_ == WriteError::None) error_ = why;
        ok_ = false;
    }
    // The platform's part: create the new file beside the old (setting
    // target_ and temp_, and locking it) or open the old one to write it in
    // place, write bytes into the new file, write the whole content in place,
    // put the new file on the disk and close it, move it over the old one,
    // remove it. Each failing step calls Fail with its reason.
    bool OpenHandle();
    void Put(std::string_view bytes);
    void WriteInPlace(std::string_view whole);
    void SyncAndCloseHandle();
    void Replace();
    void RemoveTemp();
};

// Legacy code page conversion; characters it cannot carry become "?".
std::u16string DecodeLegacy(std::string_view bytes);
// The same into `out` (replacing what it held), whose room is kept from call
// to call: a reader that decodes line after line allocates nothing per line.
void DecodeLegacy(std::string_view bytes, std::u16string& out);
std::string EncodeLegacy(std::u16string_view text);
// The same for UTF-8 text, appended to `out`: EncodeLegacy(Utf8ToUtf16(utf8))
// without the text in between.
void EncodeLegacyUtf8(std::string_view utf8, std::string& out);

// Full path of the running executable.
std::u16string ProgramPath();
// The folder of the running executable, with its trailing separator.
std::u16string ProgramFolder();
// The path separator of the platform.
char16_t PathSeparator();

// Whether Esc is held down at this moment. Tests can press it through
// SetEscapeProbe; the default asks the keyboard (always false on POSIX).
bool EscapePressed();
void SetEscapeProbe(std::function<bool()> probe);  // empty function restores the default

// The user's locale separators: "." and "," when the locale gives none.
std::u16string LocaleDecimalSeparator();
std::u16string LocaleThousandsSeparator();

}  // namespace tarvik
