// The texts that a tokenized piece's tokens point into (decoded lines,
// carried lines, joined tokens), kept for as long as the piece: back to back
// in one buffer whose room is reserved once and kept from piece to piece, so
// that a piece allocates nothing per text. A text that finds no room left
// gets a buffer of its own, and nothing already kept ever moves.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace tarvik {

template <typename Char>
class TextArena {
public:
    using View = std::basic_string_view<Char>;

    // `pad` zeros follow each text, for a reader that looks past its end.
    explicit TextArena(size_t pad) : pad_(pad) {}

    // Room for this many units of texts (their padding included) before any
    // text needs a buffer of its own.
    void Reserve(size_t units) {
        if (all_.capacity() < units) all_.reserve(units);
    }
    void Clear() {
        all_.clear();
        own_.clear();
    }

    // A copy of `text`, valid until Clear.
    View Keep(View text) {
        const size_t need = text.size() + pad_;
        std::basic_string<Char>& to =
            all_.size() + need <= all_.capacity() ? all_ : own_.emplace_back();
        const size_t at = to.size();
        to.append(text);
        to.append(pad_, Char(0));
        return View(to.data() + at, text.size());
    }

private:
    size_t pad_;
    std::basic_string<Char> all_;
    std::deque<std::basic_string<Char>> own_;
};

}  // namespace tarvik
