/* A stand-in host in plain C over the library's C interface alone, for the
 * dump and reemit roads of the conformance vectors:
 *   c_host dump FILE
 *   c_host reemit IN OUT [--polylines] [--override A1 ... A8]
 * Its dump is JSON with the exchange object's field names. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <tarvik/tarvik.h>

#include "RecordFields.h"

/* Reads a host file into a handle, then either prints all it holds as one JSON object or re-emits
   its entities into an answer file. The JSON goes straight to stdout, with no tree built first, so
   this one flag carries the comma state between the small writers. Opening a bracket or writing a
   key sets it, and finishing a value clears it. The exit code is 0 on success, 1 when the handle,
   the reading or the saving fails, 2 for bad arguments and 3 for a version mismatch. */
static int first; /* no comma before the next value */

/* Called before every array element and key. After an opening bracket the first call prints
   nothing and clears the flag, so three elements come out as a,b,c. */
static void comma(void) {
    if (!first) putchar(',');
    first = 0;
}
/* Sets the flag again after the colon, so that a value which calls comma() itself adds none there.
   The name is printed unescaped and must be a plain field name. */
static void key(const char* name) {
    comma();
    printf("\"%s\":", name);
    first = 1;
}
/* Prints no comma of its own: an object inside an array needs a comma() call before it, one after
   a key does not. */
static void open_(char c) {
    putchar(c);
    first = 1;
}
/* Clearing the flag here matters for an empty array or object, where no element has cleared it and
   the next sibling would lose its comma. */
static void close_(char c) {
    putchar(c);
    first = 0;
}
/* Seventeen significant digits are enough to read the same double back; 0.1 prints as
   0.10000000000000001. */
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
/* A null name means an array element, which takes a comma in place of a key. The string itself
   must not be null. */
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

/* Each record as an object of its fields in the header's order (RecordFields.h,
 * made from the header), each field written by its kind. */
#define FIELD(kind, f) field_##kind(#f, &r->f);
/* For a field LGrp of kind int32, FIELD yields field_int32("LGrp", &r->LGrp). The parameter must
   be called r, since FIELD uses that name. */
#define OBJECT(type)                           \
    static void object_##type(const type* r) { \
        open_('{');                            \
        TARVIK_FIELDS_##type(FIELD);           \
        close_('}');                           \
    }
/* Lets a record stand as a field inside another. It has to follow the type's OBJECT and come
   before the OBJECT of any record that holds it. */
#define EMBEDDED(type)                                          \
    static void field_##type(const char* name, const type* r) { \
        key(name);                                              \
        object_##type(r);                                       \
    }
static void field_int32(const char* name, const int32_t* v) { integer(name, *v); }
static void field_double(const char* name, const double* v) { num(name, *v); }
static void field_text(const char* name, const char* const* v) { text(name, *v); }
OBJECT(tarvik_attr)
EMBEDDED(tarvik_attr)
OBJECT(tarvik_entry)
OBJECT(tarvik_line)
EMBEDDED(tarvik_line)
OBJECT(tarvik_text)
EMBEDDED(tarvik_text)
OBJECT(tarvik_circle)
OBJECT(tarvik_arc)
OBJECT(tarvik_point)
OBJECT(tarvik_mark)
OBJECT(tarvik_dim)
OBJECT(tarvik_block)
OBJECT(tarvik_solid2)
OBJECT(tarvik_solid3)
OBJECT(tarvik_solid4)
OBJECT(tarvik_solid_c)
OBJECT(tarvik_solid_d)
OBJECT(tarvik_text_kind)

/* An array of records, each as its object. */
#define RECORDS(name, type, getter)           \
    do {                                      \
        int32_t at;                           \
        const type* records = getter(jw, &n); \
        key(name);                            \
        open_('[');                           \
        for (at = 0; at < n; ++at) {          \
            comma();                          \
            object_##type(&records[at]);      \
        }                                     \
        close_(']');                          \
    } while (0)

static int dump(tarvik_data* jw) {
    tarvik_header h;
    tarvik_line sun;
    /* RECORDS uses n and jw by name, so both must stay in scope under these names. */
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
    /* Entry 0 is skipped, so element 0 of the JSON array is kind 1; the colours below are shifted
       the same way. */
    for (k = 1; k <= 10; ++k) comma(), object_tarvik_text_kind(&h.Mojisyu[k]);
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
    /* Here entry 0 is kept, as zeros, so that an element's place equals its point number. The
       library refuses number 0, hence the test before the call. */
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
    /* The 16 by 16 table is written flat: layer l of group g stands at 16 * g + l, so layer 2 of
       group 1 is element 18. */
    key("LayStat"), open_('[');
    for (g = 0; g < 16; ++g)
        for (l = 0; l < 16; ++l) comma(), printf("%d", (int)tarvik_layer_state(jw, g, l));
    close_(']');
    key("LayName"), open_('[');
    for (g = 0; g < 16; ++g)
        for (l = 0; l < 16; ++l) text(NULL, tarvik_layer_name(jw, g, l));
    close_(']');
    /* A getter that finds no records sets n to 0, and the array comes out as [] without the
       pointer being read. */
    RECORDS("EntNo", tarvik_entry, tarvik_index);
    RECORDS("EntLine", tarvik_line, tarvik_lines);
    RECORDS("EntCirc", tarvik_circle, tarvik_circles);
    RECORDS("EntArc", tarvik_arc, tarvik_arcs);
    RECORDS("EntText", tarvik_text, tarvik_texts);
    RECORDS("EntPnt", tarvik_point, tarvik_points);
    RECORDS("EntMark", tarvik_mark, tarvik_marks);
    RECORDS("EntDim", tarvik_dim, tarvik_dims);
    RECORDS("EntBlk", tarvik_block, tarvik_blocks);
    RECORDS("EntSld2", tarvik_solid2, tarvik_solids2);
    RECORDS("EntSld3", tarvik_solid3, tarvik_solids3);
    RECORDS("EntSld4", tarvik_solid4, tarvik_solids4);
    RECORDS("EntSldC", tarvik_solid_c, tarvik_solids_c);
    RECORDS("EntSldE", tarvik_solid_c, tarvik_solids_e);
    RECORDS("EntSldO", tarvik_solid_d, tarvik_solids_o);
    RECORDS("EntSldG", tarvik_solid_d, tarvik_solids_g);
    tarvik_sun_line(jw, &sun);
    field_tarvik_line("EntSunLine", &sun);
    close_('}');
    putchar('\n');
    return 0;
}

static int reemit(tarvik_data* jw, int argc, char** argv) {
    int polylines = 0, i, k;
    /* With -1 each entity keeps its own value for that attribute. */
    int32_t a[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    for (i = 0; i < argc; ++i) {
        /* An override needs eight values after it. With nothing else given, argc is 9 and 0 + 8 <
           9 holds; with seven values it fails and the option is refused like an unknown one. */
        if (strcmp(argv[i], "--polylines") == 0) {
            polylines = 1;
        } else if (strcmp(argv[i], "--override") == 0 && i + 8 < argc) {
            /* atoi gives 0 for text that is no number, and that 0 is passed on as an override. */
            for (k = 0; k < 8; ++k) a[k] = (int32_t)atoi(argv[i + 1 + k]);
            /* Skips the eight values; the loop's own step then passes the option itself. */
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
    /* The macro is the number this program was compiled with, the call gives that of the library
       it runs with. */
    if (tarvik_version() != TARVIK_ABI_VERSION) return 3;
    /* strcmp is non-zero when the strings differ, so this refuses any other command, and reemit
       without OUT. The count is tested first, before argv[1] is read. */
    if (argc < 3 || (strcmp(argv[1], "dump") && (strcmp(argv[1], "reemit") || argc < 4))) {
        fputs("usage: c_host dump FILE | c_host reemit IN OUT [--polylines] [--override ...]\n",
              stderr);
        return 2;
    }
    jw = tarvik_new();
    if (!jw) return 1;
    if (tarvik_open(jw, argv[2]) != TARVIK_OK) {
        /* The message comes from the handle, so it is printed before the handle is freed. */
        fprintf(stderr, "%s\n", tarvik_last_error(jw));
        tarvik_free(jw);
        return 1;
    }
    if (strcmp(argv[1], "dump") == 0) {
        rc = dump(jw);
    } else {
        /* Passes on only what follows the program name, the command, IN and OUT. */
        rc = reemit(jw, argc - 4, argv + 4);
        /* A refused option gives 2 and skips the save, leaving OUT untouched. */
        if (rc == 0 && tarvik_save(jw, argv[3]) != TARVIK_OK) {
            fprintf(stderr, "%s\n", tarvik_last_error(jw));
            rc = 1;
        }
    }
    tarvik_free(jw);
    return rc;
}
