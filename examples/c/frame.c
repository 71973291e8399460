/* frame, in C over the library's C interface: draws a rectangle around the
 * three points the user picked, with a circle at each corner and a text
 * naming its size. It answers as the C++ frame does, to the byte. */
#include <stdio.h>
#include <string.h>

#include <tarvik/tarvik.h>

int main(void) {
    char file[4096], width[32], height[32], size[80];
    tarvik_data* jw;
    tarvik_header h;
    tarvik_picked_point p;
    double x1, y1, x2, y2, xs[2], ys[2];
    int k, i, j, ok;

    snprintf(file, sizeof file, "%s%s", tarvik_program_folder(), tarvik_temp_file_name());
    jw = tarvik_new();
    if (!jw) return 1;
    tarvik_open(jw, file); /* as in C++: look at what was read */
    tarvik_header_of(jw, &h);
    if (h.IPointN < 3) {
        tarvik_free(jw);
        return 1;
    }
    tarvik_s_init(jw);

    tarvik_picked(jw, 1, &p);
    x1 = x2 = p.x, y1 = y2 = p.y;
    for (k = 2; k <= 3; ++k) {
        tarvik_picked(jw, k, &p);
        if (p.x < x1) x1 = p.x;
        if (p.x > x2) x2 = p.x;
        if (p.y < y1) y1 = p.y;
        if (p.y > y2) y2 = p.y;
    }

    /* Where the host stands now; each line below is written only when it changes. */
    tarvik_s_lgrp(jw, h.CurLGrp);
    tarvik_s_lay(jw, h.CurLay);
    tarvik_s_col(jw, 2, 1); /* host colour 2 */
    tarvik_s_ltp(jw, 1, 1); /* solid */
    tarvik_s_wid(jw, h.CurWid);

    /* The four sides as one polyline. */
    tarvik_s_pline_reset(jw);
    tarvik_s_pline_set(jw, x1, y1, x2, y1);
    tarvik_s_pline_set(jw, x2, y1, x2, y2);
    tarvik_s_pline_set(jw, x2, y2, x1, y2);
    tarvik_s_pline_set(jw, x1, y2, x1, y1);
    tarvik_s_pline(jw);

    xs[0] = x1, xs[1] = x2, ys[0] = y1, ys[1] = y2;
    for (i = 0; i < 2; ++i)
        for (j = 0; j < 2; ++j) tarvik_s_circle(jw, xs[i], ys[j], 1.0);

    tarvik_s_mjs(jw, 2, 0, 0, 0, 0, 0); /* the host's text kind 2 */
    tarvik_float_text(x2 - x1, width, sizeof width);
    tarvik_float_text(y2 - y1, height, sizeof height);
    snprintf(size, sizeof size, "%s x %s", width, height);
    tarvik_s_text(jw, 0, x1, y2 + 2, 1, 0, size); /* reading along +x */

    ok = tarvik_save(jw, file) == TARVIK_OK;
    tarvik_free(jw);
    return ok ? 0 : 1;
}
