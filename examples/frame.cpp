// frame: draws a rectangle around the three points the user picked, with a
// circle at each corner and a text naming its size.
#include <tarvik/JwwGaibu.h>
#include <tarvik/MyFunc.h>
#include <tarvik/Platform.h>

#include <algorithm>
#include <string>

int main() {
    using namespace tarvik;
    const std::u16string file = ProgramFolder() + std::u16string(kTempFileName);

    TJGdata jg;
    jg.OpenTempFile(file);  // reports false in every case: look at what was read
    if (jg.IPointN < 3) return 1;
    jg.S_Init();

    double x1 = jg.IPoints[1].x, y1 = jg.IPoints[1].y, x2 = x1, y2 = y1;
    for (int k = 2; k <= 3; ++k) {
        x1 = std::min(x1, jg.IPoints[k].x), x2 = std::max(x2, jg.IPoints[k].x);
        y1 = std::min(y1, jg.IPoints[k].y), y2 = std::max(y2, jg.IPoints[k].y);
    }

    // Where the host stands now; each line below is written only when it changes.
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Col(2, 1);  // host colour 2
    jg.S_Ltp(1, 1);  // solid
    jg.S_Wid(jg.CurWid);

    // The four sides as one polyline.
    jg.S_PLineReset();
    jg.S_PLineSet(x1, y1, x2, y1);
    jg.S_PLineSet(x2, y1, x2, y2);
    jg.S_PLineSet(x2, y2, x1, y2);
    jg.S_PLineSet(x1, y2, x1, y1);
    jg.S_PLine();

    for (const double x : {x1, x2}) {
        for (const double y : {y1, y2}) jg.S_Circle(x, y, 1.0);
    }

    jg.S_Mjs(2, 0, 0, 0, 0, 0);  // the host's text kind 2
    const std::u16string size = FloatToText(x2 - x1) + u" x " + FloatToText(y2 - y1);
    jg.S_Text(0, x1, y2 + 2, 1, 0, size);  // reading along +x

    return jg.SaveTempFile(file) ? 0 : 1;
}
