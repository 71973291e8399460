// copy-right: adds a copy of every selected line and circle 10 mm (on paper)
// to the right, on the host's current layer, beside the originals.
#include <tarvik/JwwGaibu.h>
#include <tarvik/Platform.h>

#include <string>

int main() {
    using namespace tarvik;
    const std::u16string file = ProgramFolder() + std::u16string(kTempFileName);

    TJGdata jg;
    jg.OpenTempFile(file);
    const double dx = 10 * jg.LGrpScale[jg.CurLGrp & 15];  // paper mm to drawing units

    // Collected records join the index after those read from the file.
    const Integer lines = jg.EntLineN, circles = jg.EntCircN;
    for (Integer i = 0; i < lines; ++i) {
        TJwwEntLine r = jg.EntLine[i];  // a copy: collecting may grow the array
        r.att.Lay = jg.CurLay;
        jg.A_Line(r.att, r.x1 + dx, r.y1, r.x2 + dx, r.y2);
    }
    for (Integer i = 0; i < circles; ++i) {
        TJwwEntCircle r = jg.EntCirc[i];
        r.att.Lay = jg.CurLay;
        jg.A_Circle(r.att, r.cx + dx, r.cy, r.cr);
    }

    // Everything written back with its own attributes: originals and copies.
    jg.S_Init();
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    return jg.SaveTempFile(file) ? 0 : 1;
}
