/* The Tarvik exchange library for every language: plain C99, callable from
 * any language's foreign-function interface (ctypes, P/Invoke, Delphi's
 * external, VBA's Declare). One opaque handle holds the exchange object; the
 * host's selection is read through plain structs whose layout is part of
 * this interface; the answer is written through the same commands as the
 * C++ library's, with the same bytes.
 *
 * Strings are UTF-8, NUL-terminated (the _w functions take UTF-16 for
 * Windows callers); a text that is no UTF-8 is refused (TARVIK_BAD_ARGUMENT).
 * A path is the caller's bytes: on POSIX they reach the file system as they
 * are, UTF-8 or not; on Windows a path that is no UTF-8 is refused
 * (TARVIK_BAD_ARGUMENT). Strings and arrays that a call hands out belong to
 * the handle: they stay valid until the handle reads (successfully) or
 * collects again, or is released (the answer's bytes: until the next
 * tarvik_answer). Nothing is ever to be freed by the caller but the handle.
 * No call raises an exception or ends the process: each says how it went in
 * its status, and tarvik_last_error tells why in words. A call that fails
 * leaves the handle usable and as it was, whatever ran out.
 *
 * Calling convention: stdcall on 32-bit Windows, as the Windows API's, which
 * VB6's and 32-bit VBA's Declare call, with every name exported as it is
 * written here (no leading underscore, no @N); the one convention of x64;
 * the platform's C convention elsewhere. Structs are laid out by the C rules
 * of the platform, with 8-byte doubles aligned to 8. */
#ifndef TARVIK_H
#define TARVIK_H

#include <stddef.h>
#include <stdint.h>

/* The interface's version: a program built against this header runs with
 * a library whose tarvik_version() is the same. */
#define TARVIK_ABI_VERSION 1

#if defined(_WIN32)
#if defined(TARVIK_BUILDING_LIBRARY)
#define TARVIK_API __declspec(dllexport)
#else
#define TARVIK_API __declspec(dllimport)
#endif
#if defined(_WIN64)
#define TARVIK_CALL __cdecl
#else
#define TARVIK_CALL __stdcall
#endif
#else
#define TARVIK_API __attribute__((visibility("default")))
#define TARVIK_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* --- Status ------------------------------------------------------------ */

typedef enum tarvik_status {
    TARVIK_OK = 0,
    TARVIK_NO_FILE = 1,       /* the file is not there */
    TARVIK_UNREADABLE = 2,    /* there but unreadable: a folder, FIFO or device, no permission */
    TARVIK_TOO_LARGE = 3,     /* the file is larger than the library reads */
    TARVIK_OUT_OF_MEMORY = 4, /* memory ran out; the handle is as before the call */
    TARVIK_BAD_ARGUMENT = 5,  /* a null handle or pointer, a text that is no UTF-8, ... */
    TARVIK_WRITE_FAILED = 6   /* not saved; only the new file the save made was removed */
} tarvik_status;

/* The opaque exchange object. */
typedef struct tarvik_data tarvik_data;

/* --- Records: laid out as the library keeps them ------------------------ */

/* An entity's attributes. */
typedef struct tarvik_attr {
    int32_t IPNo, LGrp, Lay, Col, Ltp, Wid, Attr;
} tarvik_attr;

/* One entry of the selection's index: the kind (tarvik_kind) and the
 * record's position in that kind's array, in the order the host sent them. */
typedef struct tarvik_entry {
    int32_t yn, no;
} tarvik_entry;

typedef enum tarvik_kind {
    TARVIK_LINE = 1,
    TARVIK_CIRCLE = 2,
    TARVIK_ARC = 3,
    TARVIK_TEXT = 4,
    TARVIK_POINT = 5,
    TARVIK_MARK = 6,
    TARVIK_DIM = 7,
    TARVIK_BLOCK = 8,
    TARVIK_SOLID2 = 9,
    TARVIK_SOLID3 = 10,
    TARVIK_SOLID4 = 11,
    TARVIK_SOLID_C = 12,
    TARVIK_SOLID_E = 13,
    TARVIK_SOLID_O = 14,
    TARVIK_SOLID_G = 15
} tarvik_kind;

typedef struct tarvik_line {
    tarvik_attr att;
    int32_t CrvNo; /* the polyline the segment belongs to; 0 for none */
    double x1, y1, x2, y2;
} tarvik_line;

typedef struct tarvik_circle {
    tarvik_attr att;
    double cx, cy, cr;
} tarvik_circle;

/* Angles in degrees; he the flatness, ka the tilt. */
typedef struct tarvik_arc {
    tarvik_attr att;
    double cx, cy, cr, sa, ea, he, ka;
} tarvik_arc;

typedef struct tarvik_point {
    tarvik_attr att;
    double px, py;
} tarvik_point;

typedef struct tarvik_mark {
    tarvik_attr att;
    double px, py, bai, ang;
    int32_t cod;
} tarvik_mark;

typedef struct tarvik_solid2 {
    tarvik_attr att;
    int32_t Color;
    double x1, y1, x2, y2;
} tarvik_solid2;

typedef struct tarvik_solid3 {
    tarvik_attr att;
    int32_t Color;
    double x1, y1, x2, y2, x3, y3;
} tarvik_solid3;

typedef struct tarvik_solid4 {
    tarvik_attr att;
    int32_t Color;
    double x1, y1, x2, y2, x3, y3, x4, y4;
} tarvik_solid4;

/* Circular solids (kinds C and E). */
typedef struct tarvik_solid_c {
    tarvik_attr att;
    int32_t Color;
    double cx, cy, cr, he, ka, sa, da;
    int32_t fl;
} tarvik_solid_c;

/* Rings (kinds O and G). */
typedef struct tarvik_solid_d {
    tarvik_attr att;
    int32_t Color;
    double cx, cy, cr, he, ka, sa, da, ri;
} tarvik_solid_d;

/* Texts, dimensions and blocks hold strings: they are handed out as copies
 * with UTF-8 strings, made once after each change of the handle. */
typedef struct tarvik_text {
    tarvik_attr att;
    int32_t no, cc, cn;
    double mw, mh, md;
    double x1, y1, x2, y2;
    const char* fo; /* the font */
    const char* st; /* the text */
} tarvik_text;

typedef struct tarvik_dim {
    tarvik_attr att;
    tarvik_line lin;
    tarvik_text txt;
} tarvik_dim;

typedef struct tarvik_block {
    tarvik_attr att;
    double px, py;
    const char* nam;
} tarvik_block;

/* A text kind of the host's: width, height, spacing and colour. */
typedef struct tarvik_text_kind {
    double mw, mh, md;
    int32_t mc;
} tarvik_text_kind;

/* A picked point: flg 1 when the host sent it. */
typedef struct tarvik_picked_point {
    int32_t flg;
    int32_t sta;
    double x, y;
} tarvik_picked_point;

/* The drawing's state as the host wrote it. */
typedef struct tarvik_header {
    int32_t MojiCode; /* 1: the file is UTF-8 with its mark, else CP932 */
    int32_t Zusun;
    double Jikukaku;
    double LGrpScale[16];
    double ZumenXsize, ZumenYsize;
    tarvik_text_kind Mojisyu[11]; /* entry 0 unused */
    int32_t RGB[357];             /* entry 0 unused */
    double AreaX1, AreaY1, AreaX2, AreaY2;
    int32_t IPointN;
    /* The host's current attributes, and whether it gave a width. */
    int32_t CurLGrp, CurLay, CurCol, CurLtp, CurWid, CurMjs;
    double CurMjsW, CurMjsH, CurMjsD;
    int32_t CurMjsC;
    int32_t WidF;
} tarvik_header;

/* --- The library ---------------------------------------------------------- */

TARVIK_API int32_t TARVIK_CALL tarvik_version(void);
/* The product's version, as "1.4.0". */
TARVIK_API const char* TARVIK_CALL tarvik_version_text(void);
/* "JWC_TEMP.TXT", the exchange file's name. */
TARVIK_API const char* TARVIK_CALL tarvik_temp_file_name(void);
/* The folder of the running program, with its final separator: the host
 * writes the exchange file beside the command it starts. */
TARVIK_API const char* TARVIK_CALL tarvik_program_folder(void);
/* A number as the exchange file writes it: up to 15 significant digits,
 * "." as the decimal point whatever the locale ("0.1", "1.5E-5"). Writes at
 * most `room` bytes, NUL included; returns the length without the NUL (32
 * bytes are room for any double). */
TARVIK_API size_t TARVIK_CALL tarvik_float_text(double v, char* out, size_t room);
/* Words for a status. */
TARVIK_API const char* TARVIK_CALL tarvik_status_text(tarvik_status status);

/* --- The handle ------------------------------------------------------------ */

/* A new object with the defaults of no file; NULL when memory ran out. */
TARVIK_API tarvik_data* TARVIK_CALL tarvik_new(void);
TARVIK_API void TARVIK_CALL tarvik_free(tarvik_data* jw);
/* Why the last call on the handle failed; "" after one that succeeded. */
TARVIK_API const char* TARVIK_CALL tarvik_last_error(const tarvik_data* jw);

/* --- Reading ------------------------------------------------------------- */

/* Reads a host file into a new object, which replaces the handle's once the
 * whole file is read: a reading that fails leaves the handle as it was (a
 * new handle's fields keep their defaults). */
TARVIK_API tarvik_status TARVIK_CALL tarvik_open(tarvik_data* jw, const char* path);
TARVIK_API tarvik_status TARVIK_CALL tarvik_open_w(tarvik_data* jw, const uint16_t* path);
/* The same from the bytes of a file. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_read_bytes(tarvik_data* jw, const void* bytes,
                                                       size_t size);
/* How the last reading went: TARVIK_OK when a file was read, else why not. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_last_read(const tarvik_data* jw);

TARVIK_API tarvik_status TARVIK_CALL tarvik_header_of(const tarvik_data* jw, tarvik_header* out);
/* The drawing's file name and the host's current font. */
TARVIK_API const char* TARVIK_CALL tarvik_drawing_file(const tarvik_data* jw);
TARVIK_API const char* TARVIK_CALL tarvik_current_font(const tarvik_data* jw);
/* Picked point k (1 to 99). */
TARVIK_API tarvik_status TARVIK_CALL tarvik_picked(const tarvik_data* jw, int32_t k,
                                                   tarvik_picked_point* out);
/* Layer group g (0 to 15) and layer l (0 to 15) of it: state and name. */
TARVIK_API int32_t TARVIK_CALL tarvik_layer_group_state(const tarvik_data* jw, int32_t g);
TARVIK_API const char* TARVIK_CALL tarvik_layer_group_name(const tarvik_data* jw, int32_t g);
TARVIK_API int32_t TARVIK_CALL tarvik_layer_state(const tarvik_data* jw, int32_t g, int32_t l);
TARVIK_API const char* TARVIK_CALL tarvik_layer_name(const tarvik_data* jw, int32_t g, int32_t l);

/* --- The selection ------------------------------------------------------- */

/* The index of every entity, in the host's order, and its length. */
TARVIK_API const tarvik_entry* TARVIK_CALL tarvik_index(const tarvik_data* jw, int32_t* count);
/* How many records a kind has. */
TARVIK_API int32_t TARVIK_CALL tarvik_count(const tarvik_data* jw, tarvik_kind kind);
/* Each kind's records; `count` (may be NULL) gets their number. */
TARVIK_API const tarvik_line* TARVIK_CALL tarvik_lines(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_circle* TARVIK_CALL tarvik_circles(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_arc* TARVIK_CALL tarvik_arcs(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_text* TARVIK_CALL tarvik_texts(tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_point* TARVIK_CALL tarvik_points(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_mark* TARVIK_CALL tarvik_marks(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_dim* TARVIK_CALL tarvik_dims(tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_block* TARVIK_CALL tarvik_blocks(tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_solid2* TARVIK_CALL tarvik_solids2(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_solid3* TARVIK_CALL tarvik_solids3(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_solid4* TARVIK_CALL tarvik_solids4(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_solid_c* TARVIK_CALL tarvik_solids_c(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_solid_c* TARVIK_CALL tarvik_solids_e(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_solid_d* TARVIK_CALL tarvik_solids_o(const tarvik_data* jw, int32_t* count);
TARVIK_API const tarvik_solid_d* TARVIK_CALL tarvik_solids_g(const tarvik_data* jw, int32_t* count);
/* The line of the sun, as the host sent it. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_sun_line(const tarvik_data* jw, tarvik_line* out);

/* --- Writing the answer ------------------------------------------------- */
/* Each command mirrors the C++ library's (S_Init, S_LGrp, ..., S_SolidG):
 * same arguments in the same order, same lines, same rules for values out
 * of range and for degenerate shapes (dropped without a word). */

TARVIK_API tarvik_status TARVIK_CALL tarvik_s_init(tarvik_data* jw);
TARVIK_API tarvik_status TARVIK_CALL tarvik_send_mem(tarvik_data* jw, const char* line);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_comment(tarvik_data* jw, const char* text);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_area(tarvik_data* jw);

/* A layer group or layer outside 0 to 15, which the host would read as
 * another, is refused (TARVIK_BAD_ARGUMENT), here and in tarvik_a_lgrp,
 * tarvik_a_lay and the attributes of the collectors. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_lgrp(tarvik_data* jw, int32_t lgrp);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_lay(tarvik_data* jw, int32_t lay);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_col(tarvik_data* jw, int32_t col, int32_t mode);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_ltp(tarvik_data* jw, int32_t ltp, int32_t mode);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_wid(tarvik_data* jw, int32_t wid);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_mjs(tarvik_data* jw, int32_t mjs, double mw,
                                                  double mh, double md, int32_t col, int32_t mode);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_mbs(tarvik_data* jw, int32_t mbs);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_font(tarvik_data* jw, const char* font);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_pcol(tarvik_data* jw, int32_t col, int32_t mode);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_scol(tarvik_data* jw, int32_t col);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_scol_rgb(tarvik_data* jw, int32_t r, int32_t g,
                                                       int32_t b);
/* The flags z1 to z5 as the bits 1, 2, 4, 8, 16. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_attr(tarvik_data* jw, int32_t att);

TARVIK_API tarvik_status TARVIK_CALL tarvik_s_line(tarvik_data* jw, double x1, double y1, double x2,
                                                   double y2);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_pline_start(tarvik_data* jw);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_pline_end(tarvik_data* jw);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_pline_set(tarvik_data* jw, double x1, double y1,
                                                        double x2, double y2);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_pline_reset(tarvik_data* jw);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_pline(tarvik_data* jw);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_ten(tarvik_data* jw, double x, double y);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_mark(tarvik_data* jw, double x, double y, double bai,
                                                   double ang, int32_t cod);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_circle(tarvik_data* jw, double x, double y, double r);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_arc(tarvik_data* jw, double x, double y, double r,
                                                  double sa, double ea, double h, double ka);
/* A text from its start point (x1, y1) along its direction (x2, y2), a vector
 * whose length does not matter: (1, 0) reads along +x. A dimension's text alike. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_text(tarvik_data* jw, int32_t no, double x1,
                                                   double y1, double x2, double y2,
                                                   const char* text);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_dim(tarvik_data* jw, double lx1, double ly1,
                                                  double lx2, double ly2, double tx1, double ty1,
                                                  double tx2, double ty2, const char* text);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solid2(tarvik_data* jw, double x1, double y1,
                                                     double x2, double y2);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solid3(tarvik_data* jw, double x1, double y1,
                                                     double x2, double y2, double x3, double y3);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solid4(tarvik_data* jw, double x1, double y1,
                                                     double x2, double y2, double x3, double y3,
                                                     double x4, double y4);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solid_c(tarvik_data* jw, double x, double y, double r,
                                                      double h, double ka, double sa, double da,
                                                      int32_t cod);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solid_d(tarvik_data* jw, double x, double y, double r,
                                                      double h, double ka, double sa, double da,
                                                      int32_t cod);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solid_o(tarvik_data* jw, double x, double y, double r,
                                                      double h, double ka, double sa, double da,
                                                      double ri);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solid_g(tarvik_data* jw, double x, double y, double r,
                                                      double h, double ka, double sa, double da,
                                                      double ri);

/* --- Writing many at once -------------------------------------------- */
/* The same lines as `count` calls of the command named, from `count` rows
 * of its numbers, each row in the command's order of arguments:
 * tarvik_s_lines (x1 y1 x2 y2), tarvik_s_pline_sets (x1 y1 x2 y2),
 * tarvik_s_tens (x y), tarvik_s_circles (x y r),
 * tarvik_s_arcs (x y r sa ea h ka), tarvik_s_solids2 (x1 y1 x2 y2),
 * tarvik_s_solids3 (x1 y1 ... y3), tarvik_s_solids4 (x1 y1 ... y4). */

TARVIK_API tarvik_status TARVIK_CALL tarvik_s_lines(tarvik_data* jw, const double* rows,
                                                    size_t count);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_pline_sets(tarvik_data* jw, const double* rows,
                                                         size_t count);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_tens(tarvik_data* jw, const double* rows,
                                                   size_t count);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_circles(tarvik_data* jw, const double* rows,
                                                      size_t count);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_arcs(tarvik_data* jw, const double* rows,
                                                   size_t count);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solids2(tarvik_data* jw, const double* rows,
                                                      size_t count);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solids3(tarvik_data* jw, const double* rows,
                                                      size_t count);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_solids4(tarvik_data* jw, const double* rows,
                                                      size_t count);

/* --- Collecting ---------------------------------------------------------- */
/* Mirrors A_LGrp ... A_SolidG: stored as records instead of written. The
 * _at forms give the stored record the attributes `at`. */

TARVIK_API tarvik_status TARVIK_CALL tarvik_a_lgrp(tarvik_data* jw, int32_t lgrp);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_lay(tarvik_data* jw, int32_t lay);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_col(tarvik_data* jw, int32_t col, int32_t mode);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_ltp(tarvik_data* jw, int32_t ltp, int32_t mode);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_wid(tarvik_data* jw, int32_t wid);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_mjs(tarvik_data* jw, int32_t mjs, double mw,
                                                  double mh, double md, int32_t col, int32_t mode);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_mbs(tarvik_data* jw, int32_t mbs);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_font(tarvik_data* jw, const char* font);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_pcol(tarvik_data* jw, int32_t col, int32_t mode);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_scol(tarvik_data* jw, int32_t col);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_scol_rgb(tarvik_data* jw, int32_t r, int32_t g,
                                                       int32_t b);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_attr(tarvik_data* jw, int32_t att);

/* `at` may be NULL: the working attributes, as the forms without it. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_line(tarvik_data* jw, const tarvik_attr* at,
                                                   double x1, double y1, double x2, double y2);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_ten(tarvik_data* jw, const tarvik_attr* at, double x,
                                                  double y);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_mark(tarvik_data* jw, const tarvik_attr* at, double x,
                                                   double y, double bai, double ang, int32_t cod);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_circle(tarvik_data* jw, const tarvik_attr* at,
                                                     double x, double y, double r);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_arc(tarvik_data* jw, const tarvik_attr* at, double x,
                                                  double y, double r, double sa, double ea,
                                                  double h, double ka);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_text(tarvik_data* jw, const tarvik_attr* at,
                                                   int32_t no, double x1, double y1, double x2,
                                                   double y2, const char* text);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_dim(tarvik_data* jw, const tarvik_attr* at,
                                                  double lx1, double ly1, double lx2, double ly2,
                                                  double tx1, double ty1, double tx2, double ty2,
                                                  const char* text);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_solid2(tarvik_data* jw, const tarvik_attr* at,
                                                     double x1, double y1, double x2, double y2);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_solid3(tarvik_data* jw, const tarvik_attr* at,
                                                     double x1, double y1, double x2, double y2,
                                                     double x3, double y3);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_solid4(tarvik_data* jw, const tarvik_attr* at,
                                                     double x1, double y1, double x2, double y2,
                                                     double x3, double y3, double x4, double y4);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_solid_c(tarvik_data* jw, const tarvik_attr* at,
                                                      double x, double y, double r, double h,
                                                      double ka, double sa, double da, int32_t cod);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_solid_d(tarvik_data* jw, const tarvik_attr* at,
                                                      double x, double y, double r, double h,
                                                      double ka, double sa, double da, int32_t cod);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_solid_o(tarvik_data* jw, const tarvik_attr* at,
                                                      double x, double y, double r, double h,
                                                      double ka, double sa, double da, double ri);
TARVIK_API tarvik_status TARVIK_CALL tarvik_a_solid_g(tarvik_data* jw, const tarvik_attr* at,
                                                      double x, double y, double r, double h,
                                                      double ka, double sa, double da, double ri);

/* --- Re-emitting -------------------------------------------------------- */
/* Every stored entity written back (S_EntAll; S_EntAllp with polylines).
 * Each override is a value imposed on every entity, or -1 for each
 * entity's own: layer group, layer, colour, line type, width, text
 * colour, text style, solid colour (a layer group or layer outside 0 to 15
 * keeps each entity's own). */
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_ent_all(tarvik_data* jw, int32_t lgrp, int32_t lay,
                                                      int32_t col, int32_t ltp, int32_t wid,
                                                      int32_t text_col, int32_t text_cc,
                                                      int32_t rgb);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_ent_allp(tarvik_data* jw, int32_t lgrp, int32_t lay,
                                                       int32_t col, int32_t ltp, int32_t wid,
                                                       int32_t text_col, int32_t text_cc,
                                                       int32_t rgb);
/* Empties the answer (StopJwwGaibu): the host then draws nothing. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_stop(tarvik_data* jw);

/* --- The answer ------------------------------------------------------------ */

/* The bytes the answer file gets, in the host file's encoding; valid until
 * the next tarvik_answer. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_answer(tarvik_data* jw, const char** bytes,
                                                   size_t* size);
/* Saves the answer, all or nothing: when it cannot be written whole, the
 * file named stays as it was and only the new file this save made is
 * removed (the README's rules of a save). */
TARVIK_API tarvik_status TARVIK_CALL tarvik_save(tarvik_data* jw, const char* path);
TARVIK_API tarvik_status TARVIK_CALL tarvik_save_w(tarvik_data* jw, const uint16_t* path);

/* UTF-16 forms of the commands that take a text. */
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_text_w(tarvik_data* jw, int32_t no, double x1,
                                                     double y1, double x2, double y2,
                                                     const uint16_t* text);
TARVIK_API tarvik_status TARVIK_CALL tarvik_s_font_w(tarvik_data* jw, const uint16_t* font);

#ifdef __cplusplus
}
#endif

#endif /* TARVIK_H */
