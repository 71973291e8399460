// Small helpers shared by the tests: a temporary folder that cleans up after
// itself, whole-file bytes, and the output buffer as UTF-8 lines.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "Unicode.h"

#ifdef TARVIK_HOST_PATH
#include <sys/wait.h>

#include <cstdlib>
#endif

namespace tarvik::test {

class TempDir {
public:
    TempDir() {
        std::random_device random;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() /
                    ("tarvik-test-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const {
        const std::u8string s = (path_ / name).u8string();
        return std::string(s.begin(), s.end());
    }
    std::u16string File16(const std::string& name) const { return (path_ / name).u16string(); }

private:
    std::filesystem::path path_;
};

// Paths are UTF-8 here, as the tests spell them.
inline std::filesystem::path Path(const std::string& utf8) {
    return std::filesystem::path(Utf8ToUtf16(utf8));
}

inline std::string ReadBytes(const std::string& file) {
    std::ifstream in(Path(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(Path(file), std::ios::binary) << bytes;
}

// The lines of the output buffer, in UTF-8.
inline std::vector<std::string> Lines(const TJGdata& jg) {
    std::vector<std::string> out;
    for (Integer i = 0; i < jg.t_MemN; ++i) out.emplace_back(jg.t_Mem.Utf8(static_cast<size_t>(i)));
    return out;
}

#ifdef TARVIK_HOST_PATH
// Runs the stand-in host through the shell (ARGS may quote and redirect),
// optionally after environment assignments; its exit status.
inline int RunHost(const std::string& args, const std::string& env = {}) {
    const std::string command = env + (env.empty() ? "" : " ") + TARVIK_HOST_PATH + " " + args;
    return WEXITSTATUS(std::system(command.c_str()));
}
#endif

// The answer of everything stored re-emitted with its own attributes and its
// polylines, as the file's bytes.
inline std::string Reemitted(TJGdata& jg) {
    jg.S_Init();
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    return jg.EncodeTempFile();
}

// An exchange object read from a text given in UTF-8.
inline void Read(TJGdata& jg, const std::string& text) { jg.ReadTempText(Utf8ToUtf16(text)); }

}  // namespace tarvik::test
