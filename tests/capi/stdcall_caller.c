/* tarvik.dll as VB6, 32-bit VBA and Delphi meet it: loaded with LoadLibrary,
 * its functions taken with GetProcAddress by their plain names and called
 * through stdcall pointers declared here, not through the header's
 * declarations. The re-emission road of the conformance vectors, read and
 * answered many times over on fresh handles, with the selection's records
 * and numbers' texts fetched each time: a caller and a library that disagree
 * on who pops the arguments corrupt the stack within a few thousand calls,
 * and every round must give the first round's bytes.
 *   stdcall_caller reemit IN OUT [--polylines] [--override A1 ... A8]
 * The header is included for its types alone. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <tarvik/tarvik.h>

/* Enough rounds for thousands of calls on every vector. */
#define ROUNDS 100

typedef int32_t(__stdcall* version_fn)(void);
typedef tarvik_data*(__stdcall* new_fn)(void);
typedef void(__stdcall* free_fn)(tarvik_data*);
typedef const char*(__stdcall* last_error_fn)(const tarvik_data*);
typedef tarvik_status(__stdcall* open_fn)(tarvik_data*, const char*);
typedef tarvik_status(__stdcall* header_of_fn)(const tarvik_data*, tarvik_header*);
typedef const tarvik_entry*(__stdcall* index_fn)(const tarvik_data*, int32_t*);
typedef int32_t(__stdcall* count_fn)(const tarvik_data*, tarvik_kind);
typedef const tarvik_line*(__stdcall* lines_fn)(const tarvik_data*, int32_t*);
typedef const tarvik_text*(__stdcall* texts_fn)(tarvik_data*, int32_t*);
typedef tarvik_status(__stdcall* picked_fn)(const tarvik_data*, int32_t, tarvik_picked_point*);
typedef const char*(__stdcall* layer_name_fn)(const tarvik_data*, int32_t, int32_t);
typedef size_t(__stdcall* float_text_fn)(double, char*, size_t);
typedef tarvik_status(__stdcall* init_fn)(tarvik_data*);
typedef tarvik_status(__stdcall* ent_all_fn)(tarvik_data*, int32_t, int32_t, int32_t, int32_t,
                                             int32_t, int32_t, int32_t, int32_t);
typedef tarvik_status(__stdcall* s_line_fn)(tarvik_data*, double, double, double, double);
typedef tarvik_status(__stdcall* s_mjs_fn)(tarvik_data*, int32_t, double, double, double, int32_t,
                                           int32_t);
typedef tarvik_status(__stdcall* answer_fn)(tarvik_data*, const char**, size_t*);

static HMODULE library;

/* A function by its plain name; the program ends when one is missing. */
static FARPROC take(const char* name) {
    FARPROC f = GetProcAddress(library, name);
    if (!f) {
        fprintf(stderr, "tarvik.dll has no %s\n", name);
        exit(4);
    }
    return f;
}
#define TAKE(type, name) ((type)(void (*)(void))take(name))

static version_fn version;
static new_fn new_;
static free_fn free_;
static last_error_fn last_error;
static open_fn open_;
static header_of_fn header_of;
static index_fn index_;
static count_fn count;
static lines_fn lines;
static texts_fn texts;
static picked_fn picked;
static layer_name_fn layer_name;
static float_text_fn float_text;
static init_fn s_init;
static ent_all_fn s_ent_all, s_ent_allp;
static s_line_fn s_line;
static s_mjs_fn s_mjs;
static answer_fn answer;

/* Bytes grown as needed: a round's answer and what it read. */
typedef struct buffer {
    char* data;
    size_t size, room;
} buffer;

static void append(buffer* b, const void* p, size_t n) {
    if (b->size + n > b->room) {
        b->room = (b->size + n) * 2;
        b->data = realloc(b->data, b->room);
        if (!b->data) exit(1);
    }
    memcpy(b->data + b->size, p, n);
    b->size += n;
}

static void append_number(buffer* b, double v) {
    char text[32];
    append(b, text, float_text(v, text, sizeof text));
    append(b, " ", 1);
}

/* One round: the file read on a fresh handle, the selection fetched, the
 * answer written. `seen` gets what was read, `out` the answer's bytes.
 * Returns 0, or the status of the call that failed. */
static int round_trip(const char* in, int polylines, const int32_t* a, buffer* seen, buffer* out) {
    tarvik_data* jw = new_();
    tarvik_header header;
    const char* bytes;
    size_t size;
    int32_t n, k;
    int kind, rc = 0;
    if (!jw) return 1;
    if ((rc = open_(jw, in)) != TARVIK_OK || (rc = header_of(jw, &header)) != TARVIK_OK) {
        fprintf(stderr, "%s\n", last_error(jw));
        free_(jw);
        return rc;
    }
    append_number(seen, header.Jikukaku);
    append_number(seen, header.AreaX2);
    index_(jw, &n);
    append(seen, &n, sizeof n);
    for (kind = TARVIK_LINE; kind <= TARVIK_SOLID_G; ++kind) {
        k = count(jw, (tarvik_kind)kind);
        append(seen, &k, sizeof k);
    }
    {
        const tarvik_line* line = lines(jw, &n);
        for (k = 0; k < n; ++k) {
            append_number(seen, line[k].x1);
            append_number(seen, line[k].y2);
        }
    }
    {
        const tarvik_text* text = texts(jw, &n);
        for (k = 0; k < n; ++k) append(seen, text[k].st, strlen(text[k].st) + 1);
    }
    {
        tarvik_picked_point p;
        picked(jw, 1, &p);
        append_number(seen, p.x);
    }
    append(seen, layer_name(jw, 0, 15), strlen(layer_name(jw, 0, 15)));

    s_init(jw);
    rc = (polylines ? s_ent_allp : s_ent_all)(jw, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    if (rc == TARVIK_OK) rc = answer(jw, &bytes, &size);
    if (rc == TARVIK_OK) append(out, bytes, size);

    /* A second answer of doubles and mixed arguments, on the same handle: it
     * must be the same every round too. */
    if (rc == TARVIK_OK) {
        s_init(jw);
        s_mjs(jw, 3, 2.5, 3.25, 0.5, 2, 1);
        s_line(jw, header.AreaX1, header.AreaY1, header.AreaX2 + 0.125, header.AreaY2 - 1e-7);
        if (answer(jw, &bytes, &size) == TARVIK_OK) append(seen, bytes, size);
    }
    free_(jw);
    return rc;
}

int main(int argc, char** argv) {
    int polylines = 0, i, k, round, rc;
    int32_t a[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    buffer first_seen = {0}, first_out = {0}, seen = {0}, out = {0};
    FILE* f;
    if (argc < 4 || strcmp(argv[1], "reemit") != 0) {
        fputs("usage: stdcall_caller reemit IN OUT [--polylines] [--override A1 ... A8]\n", stderr);
        return 2;
    }
    for (i = 4; i < argc; ++i) {
        if (strcmp(argv[i], "--polylines") == 0) {
            polylines = 1;
        } else if (strcmp(argv[i], "--override") == 0 && i + 8 < argc) {
            for (k = 0; k < 8; ++k) a[k] = (int32_t)atoi(argv[i + 1 + k]);
            i += 8;
        } else {
            return 2;
        }
    }
    library = LoadLibraryA("tarvik.dll");
    if (!library) {
        fputs("tarvik.dll does not load\n", stderr);
        return 4;
    }
    version = TAKE(version_fn, "tarvik_version");
    new_ = TAKE(new_fn, "tarvik_new");
    free_ = TAKE(free_fn, "tarvik_free");
    last_error = TAKE(last_error_fn, "tarvik_last_error");
    open_ = TAKE(open_fn, "tarvik_open");
    header_of = TAKE(header_of_fn, "tarvik_header_of");
    index_ = TAKE(index_fn, "tarvik_index");
    count = TAKE(count_fn, "tarvik_count");
    lines = TAKE(lines_fn, "tarvik_lines");
    texts = TAKE(texts_fn, "tarvik_texts");
    picked = TAKE(picked_fn, "tarvik_picked");
    layer_name = TAKE(layer_name_fn, "tarvik_layer_name");
    float_text = TAKE(float_text_fn, "tarvik_float_text");
    s_init = TAKE(init_fn, "tarvik_s_init");
    s_ent_all = TAKE(ent_all_fn, "tarvik_s_ent_all");
    s_ent_allp = TAKE(ent_all_fn, "tarvik_s_ent_allp");
    s_line = TAKE(s_line_fn, "tarvik_s_line");
    s_mjs = TAKE(s_mjs_fn, "tarvik_s_mjs");
    answer = TAKE(answer_fn, "tarvik_answer");
    if (version() != TARVIK_ABI_VERSION) return 3;

    for (round = 0; round < ROUNDS; ++round) {
        buffer* s = round ? &seen : &first_seen;
        buffer* o = round ? &out : &first_out;
        s->size = o->size = 0;
        if ((rc = round_trip(argv[2], polylines, a, s, o)) != 0) return rc;
        if (round && (seen.size != first_seen.size || out.size != first_out.size ||
                      memcmp(seen.data, first_seen.data, seen.size) != 0 ||
                      memcmp(out.data, first_out.data, out.size) != 0)) {
            fprintf(stderr, "round %d differs from the first\n", round + 1);
            return 5;
        }
    }
    f = fopen(argv[3], "wb");
    if (!f || fwrite(first_out.data, 1, first_out.size, f) != first_out.size || fclose(f) != 0) {
        fprintf(stderr, "%s cannot be written\n", argv[3]);
        return 1;
    }
    free(first_seen.data);
    free(first_out.data);
    free(seen.data);
    free(out.data);
    FreeLibrary(library);
    return 0;
}
