/* A stand-in host in plain C over the library's C interface alone, for the
 * dump and reemit roads of the conformance vectors:
 *   c_host dump FILE
 *   c_host reemit IN OUT [--polylines] [--override A1 ... A8]
 * Its dump is JSON with the exchange object's field names. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <tarvik/tarvik.h>

static int first; /* no comma before the next value */

static void comma(void) {
    if (!first) putchar(',');
    first = 0;
}
static void key(const char* name) {
    comma();
    printf("\"%s\":", name);
    first = 1;
}
static void open_(char c) {
    putchar(c);
    first = 1;
}
static void close_(char c) {
    putchar(c);
    first = 0;
}
static void num(const char* name, double v) {
    key(name);
    printf("%.17g", v);
    first = 0;
}
static void integer(const char* name, int32_t v) {
    key(name);
    printf("%d", (int)v);
    first = 0;
}
static void boolean(const char* name, int32_t v) {
    key(name);
    fputs(v ? "true" : "false", stdout);
    first = 0;
}
static void text(const char* name, const char* s) {
    if (name)
        key(name);
    else
        comma();
    putchar('"');
    for (; *s; ++s) {
        const unsigned char c = (unsigned char)*s;
        if (c == '"' || c == '\\')
            printf("\\%c", c);
        else if (c < 0x20)
            printf("\\u%04x", c);
        else
            putchar(c);
    }
    putchar('"');
    first = 0;
}

static void attr(const char* name, const tarvik_attr* a) {
    key(name);
    open_('{');
    integer("IPNo", a->IPNo), integer("LGrp", a->LGrp), integer("Lay", a->Lay);
    integer("Col", a->Col), integer("Ltp", a->Ltp), integer("Wid", a->Wid);
    integer("Attr", a->Attr);
    close_('}');
}
static void line(const tarvik_line* r) {
    attr("att", &r->att);
    integer("CrvNo", r->CrvNo);
    num("x1", r->x1), num("y1", r->y1), num("x2", r->x2), num("y2", r->y2);
}
static void text_record(const tarvik_text* r) {
    attr("att", &r->att);
    integer("no", r->no), integer("cc", r->cc), integer("cn", r->cn);
    num("mw", r->mw), num("mh", r->mh), num("md", r->md);
    num("x1", r->x1), num("y1", r->y1), num("x2", r->x2), num("y2", r->y2);
    text("fo", r->fo), text("st", r->st);
}

/* An array of records: `body` writes the fields of each, r. */
#define RECORDS(name, type, records, count, body) \
    do {                                          \
        int32_t at;                               \
        key(name);                                \
        open_('[');                               \
        for (at = 0; at < (count); ++at) {        \
            const type* r = &(records)[at];       \
            comma();                              \
            open_('{');                           \
            body;                                 \
            close_('}');                          \
        }                                         \
        close_(']');                              \
    } while (0)

static void solid_c(const tarvik_solid_c* r) {
    attr("att", &r->att);
    integer("Color", r->Color);
    num("cx", r->cx), num("cy", r->cy), num("cr", r->cr), num("he", r->he), num("ka", r->ka);
    num("sa", r->sa), num("da", r->da);
    integer("fl", r->fl);
}
static void solid_d(const tarvik_solid_d* r) {
    attr("att", &r->att);
    integer("Color", r->Color);
    num("cx", r->cx), num("cy", r->cy), num("cr", r->cr), num("he", r->he), num("ka", r->ka);
    num("sa", r->sa), num("da", r->da), num("ri", r->ri);
}

static int dump(tarvik_data* jw) {
    tarvik_header h;
    tarvik_line sun;
    int32_t n, k, g, l;
    tarvik_header_of(jw, &h);
    open_('{');
    boolean("MojiCode", h.MojiCode);
    num("Jikukaku", h.Jikukaku);
    text("ZumenFile", tarvik_drawing_file(jw));
    key("LGrpScale"), open_('[');
    for (k = 0; k < 16; ++k) comma(), printf("%.17g", h.LGrpScale[k]);
    close_(']');
    num("ZumenXsize", h.ZumenXsize), num("ZumenYsize", h.ZumenYsize);
    key("Mojisyu"), open_('[');
    for (k = 1; k <= 10; ++k) {
        comma(), open_('{');
        num("mw", h.Mojisyu[k].mw), num("mh", h.Mojisyu[k].mh), num("md", h.Mojisyu[k].md);
        integer("mc", h.Mojisyu[k].mc);
        close_('}');
    }
    close_(']');
    key("RGB"), open_('[');
    for (k = 1; k <= 356; ++k) comma(), printf("%d", (int)h.RGB[k]);
    close_(']');
    boolean("Zusun", h.Zusun);
    num("AreaX1", h.AreaX1), num("AreaY1", h.AreaY1), num("AreaX2", h.AreaX2);
    num("AreaY2", h.AreaY2);
    integer("CurLGrp", h.CurLGrp), integer("CurLay", h.CurLay), integer("CurCol", h.CurCol);
    integer("CurLtp", h.CurLtp), integer("CurWid", h.CurWid), integer("CurMjs", h.CurMjs);
    num("CurMjsW", h.CurMjsW), num("CurMjsH", h.CurMjsH), num("CurMjsD", h.CurMjsD);
    integer("CurMjsC", h.CurMjsC);
    text("CurFont", tarvik_current_font(jw));
    key("IPoints"), open_('[');
    for (k = 0; k < 100; ++k) {
        tarvik_picked_point p = {0, 0, 0.0, 0.0};
        if (k > 0) tarvik_picked(jw, k, &p);
        comma(), open_('{');
        boolean("flg", p.flg), num("x", p.x), num("y", p.y), integer("sta", p.sta);
        close_('}');
    }
    close_(']');
    integer("IPointN", h.IPointN);
    boolean("WidF", h.WidF);
    key("LGrpStat"), open_('[');
    for (g = 0; g < 16; ++g) comma(), printf("%d", (int)tarvik_layer_group_state(jw, g));
    close_(']');
    key("LGrpName"), open_('[');
    for (g = 0; g < 16; ++g) text(NULL, tarvik_layer_group_name(jw, g));
    close_(']');
    key("LayStat"), open_('[');
    for (g = 0; g < 16; ++g)
        for (l = 0; l < 16; ++l) comma(), printf("%d", (int)tarvik_layer_state(jw, g, l));
    close_(']');
    key("LayName"), open_('[');
    for (g = 0; g < 16; ++g)
        for (l = 0; l < 16; ++l) text(NULL, tarvik_layer_name(jw, g, l));
    close_(']');
    {
        const tarvik_entry* index = tarvik_index(jw, &n);
        RECORDS("EntNo", tarvik_entry, index, n, (integer("yn", r->yn), integer("no", r->no)));
    }
    {
        const tarvik_line* lines = tarvik_lines(jw, &n);
        RECORDS("EntLine", tarvik_line, lines, n, line(r));
    }
    {
        const tarvik_circle* c = tarvik_circles(jw, &n);
        RECORDS("EntCirc", tarvik_circle, c, n,
                (attr("att", &r->att), num("cx", r->cx), num("cy", r->cy), num("cr", r->cr)));
    }
    {
        const tarvik_arc* a = tarvik_arcs(jw, &n);
        RECORDS("EntArc", tarvik_arc, a, n,
                (attr("att", &r->att), num("cx", r->cx), num("cy", r->cy), num("cr", r->cr),
                 num("sa", r->sa), num("ea", r->ea), num("he", r->he), num("ka", r->ka)));
    }
    {
        const tarvik_text* t = tarvik_texts(jw, &n);
        RECORDS("EntText", tarvik_text, t, n, text_record(r));
    }
    {
        const tarvik_point* p = tarvik_points(jw, &n);
        RECORDS("EntPnt", tarvik_point, p, n,
                (attr("att", &r->att), num("px", r->px), num("py", r->py)));
    }
    {
        const tarvik_mark* m = tarvik_marks(jw, &n);
        RECORDS("EntMark", tarvik_mark, m, n,
                (attr("att", &r->att), num("px", r->px), num("py", r->py), num("bai", r->bai),
                 num("ang", r->ang), integer("cod", r->cod)));
    }
    {
        const tarvik_dim* d = tarvik_dims(jw, &n);
        RECORDS("EntDim", tarvik_dim, d, n,
                (attr("att", &r->att), key("lin"), open_('{'), line(&r->lin), close_('}'),
                 key("txt"), open_('{'), text_record(&r->txt), close_('}')));
    }
    {
        const tarvik_block* b = tarvik_blocks(jw, &n);
        RECORDS("EntBlk", tarvik_block, b, n,
                (attr("att", &r->att), num("px", r->px), num("py", r->py), text("nam", r->nam)));
    }
    {
        const tarvik_solid2* s = tarvik_solids2(jw, &n);
        RECORDS("EntSld2", tarvik_solid2, s, n,
                (attr("att", &r->att), integer("Color", r->Color), num("x1", r->x1),
                 num("y1", r->y1), num("x2", r->x2), num("y2", r->y2)));
    }
    {
        const tarvik_solid3* s = tarvik_solids3(jw, &n);
        RECORDS(
            "EntSld3", tarvik_solid3, s, n,
            (attr("att", &r->att), integer("Color", r->Color), num("x1", r->x1), num("y1", r->y1),
             num("x2", r->x2), num("y2", r->y2), num("x3", r->x3), num("y3", r->y3)));
    }
    {
        const tarvik_solid4* s = tarvik_solids4(jw, &n);
        RECORDS("EntSld4", tarvik_solid4, s, n,
                (attr("att", &r->att), integer("Color", r->Color), num("x1", r->x1),
                 num("y1", r->y1), num("x2", r->x2), num("y2", r->y2), num("x3", r->x3),
                 num("y3", r->y3), num("x4", r->x4), num("y4", r->y4)));
    }
    {
        const tarvik_solid_c* s = tarvik_solids_c(jw, &n);
        RECORDS("EntSldC", tarvik_solid_c, s, n, solid_c(r));
        s = tarvik_solids_e(jw, &n);
        RECORDS("EntSldE", tarvik_solid_c, s, n, solid_c(r));
    }
    {
        const tarvik_solid_d* s = tarvik_solids_o(jw, &n);
        RECORDS("EntSldO", tarvik_solid_d, s, n, solid_d(r));
        s = tarvik_solids_g(jw, &n);
        RECORDS("EntSldG", tarvik_solid_d, s, n, solid_d(r));
    }
    tarvik_sun_line(jw, &sun);
    key("EntSunLine"), open_('{'), line(&sun), close_('}');
    close_('}');
    putchar('\n');
    return 0;
}

static int reemit(tarvik_data* jw, int argc, char** argv) {
    int polylines = 0, i, k;
    int32_t a[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    for (i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--polylines") == 0) {
            polylines = 1;
        } else if (strcmp(argv[i], "--override") == 0 && i + 8 < argc) {
            for (k = 0; k < 8; ++k) a[k] = (int32_t)atoi(argv[i + 1 + k]);
            i += 8;
        } else {
            return 2;
        }
    }
    tarvik_s_init(jw);
    if (polylines)
        tarvik_s_ent_allp(jw, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    else
        tarvik_s_ent_all(jw, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    return 0;
}

int main(int argc, char** argv) {
    tarvik_data* jw;
    int rc;
    if (tarvik_version() != TARVIK_ABI_VERSION) return 3;
    if (argc < 3 || (strcmp(argv[1], "dump") && (strcmp(argv[1], "reemit") || argc < 4))) {
        fputs("usage: c_host dump FILE | c_host reemit IN OUT [--polylines] [--override ...]\n",
              stderr);
        return 2;
    }
    jw = tarvik_new();
    if (!jw) return 1;
    if (tarvik_open(jw, argv[2]) != TARVIK_OK) {
        fprintf(stderr, "%s\n", tarvik_last_error(jw));
        tarvik_free(jw);
        return 1;
    }
    if (strcmp(argv[1], "dump") == 0) {
        rc = dump(jw);
    } else {
        rc = reemit(jw, argc - 4, argv + 4);
        if (rc == 0 && tarvik_save(jw, argv[3]) != TARVIK_OK) {
            fprintf(stderr, "%s\n", tarvik_last_error(jw));
            rc = 1;
        }
    }
    tarvik_free(jw);
    return rc;
}
