// restyle: puts the whole selection onto the host's current layer group,
// layer, colour, line type and width. Texts keep their own text style and
// polylines stay polylines. No dialog: the host starts it, it answers.
#include <tarvik/JwwGaibu.h>
#include <tarvik/Platform.h>

#include <string>

int main() {
    using namespace tarvik;
    // The host writes its exchange file beside the command it starts.
    const std::u16string file = ProgramFolder() + std::u16string(kTempFileName);

    // Read the bytes first: a file that cannot be read stays as it is.
    std::string bytes;
    if (!ReadFileBytes(file, bytes, kMaxExchangeFileBytes)) return 1;
    TJGdata jg;
    jg.ReadTempBytes(bytes);

    jg.S_Init();
    constexpr Integer kOwn = -1;  // keep the entity's own value
    jg.S_EntAllp(jg.CurLGrp, jg.CurLay, jg.CurCol, jg.CurLtp, jg.CurWid, kOwn, kOwn, kOwn);
    return jg.SaveTempFile(file) ? 0 : 1;
}
