#!/usr/bin/env python3
"""The C#, Pascal and C bindings see the same interface: one program in each
language, made here from the header, prints every struct's size and every
field's offset, then reads host files and prints every field of every record
of every kind, the drawing's header, and an answer made through commands that
take each kind of argument (a record by pointer, an integer after doubles,
a size in and out). The three outputs must be equal, line for line.

    check_bindings.py ROOT LIBRARY_DIR WORK HOST_FILE...

C is built with cc against the header, C# with mcs and run with mono, Pascal
with fpc -Mdelphi, each against the library in LIBRARY_DIR.
"""
import difflib
import os
import subprocess
import sys

ROOT, LIBDIR, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
SAMPLES = [os.path.abspath(a) for a in sys.argv[4:]]

sys.path.insert(0, os.path.join(ROOT, "tools"))
import bindings  # noqa: E402  (the generator's own reading of the header)

with open(os.path.join(ROOT, bindings.HEADER), encoding="utf-8") as f:
    API = bindings.parse(f.read())
SCALARS = ("int32_t", "double", "const char*")


def leaves(struct, path=()):
    """Each scalar of a struct: its path of (field, index) steps and its C type."""
    for f in API.struct(struct).fields:
        for i in range(f.count) if f.count else [None]:
            step = path + ((f.name, i),)
            if f.ctype in SCALARS:
                yield step, f.ctype
            else:
                yield from leaves(f.ctype, step)


def label(path):
    return ".".join(n + (f"[{i}]" if i is not None else "") for n, i in path)


# The answer's commands: a record's attributes given by pointer, a marker's
# code after its doubles, then every stored entity written back.
ATTR = (3, 1, 2, 5, 4, 2, 1)
ANSWER = [("tarvik_a_line", ["@attr", 1.5, -2.25, 3, 4e-5]),
          ("tarvik_a_mark", ["@attr", 1, 2, 1, 0, 5]),
          ("tarvik_a_mark", [None, 7, 8, 2, 30, 3]),
          ("tarvik_a_solid_c", [None, 0, 0, 5, 1, 0, 0, 90, 2])]


# How each language prints a scalar: an integer in decimal, a double as the
# hex digits of its bits, a string as the hex digits of its UTF-8 bytes.
PRINT = {
    "C": {"int32_t": 'printf("{name} %d\\n", (int){expr});', "double": 'd("{name}", {expr});',
          "const char*": 't("{name}", {expr});'},
    "C#": {"int32_t": 'P("{name} " + {expr});', "double": 'D("{name}", {expr});',
           "const char*": 'T("{name}", {expr});'},
    "Pascal": {"int32_t": "P('{name} ' + IntToStr({expr}));", "double": "D('{name}', {expr});",
               "const char*": "T('{name}', {expr});"},
}


def leaf(language, base, path, ctype, prefix=None):
    """The statement that prints one scalar of a record, by its path."""
    expr = base + "".join(f".{n}" + (f"[{i}]" if i is not None else "") for n, i in path)
    name = (prefix + "." if prefix else "") + label(path)
    return PRINT[language][ctype].format(name=name, expr=expr)


def fields(language, base, struct, indent, prefix=None):
    """The statements that print every scalar of a record."""
    return [indent + leaf(language, base, path, ctype, prefix) for path, ctype in leaves(struct)]


def answer_args(args, attr, null):
    """A command's arguments after the handle, in a language's words: the
    last is the integer code or a double written as one."""
    words = [attr if v == "@attr" else null if v is None else repr(float(v)) for v in args]
    return ", ".join(words[:-1] + [str(args[-1])])


C_PRELUDE = r"""#include <stdio.h>
#include <string.h>
#include <stddef.h>
#include <stdint.h>
#include <tarvik/tarvik.h>
static void d(const char* l, double v) {
    unsigned long long b;
    memcpy(&b, &v, 8);
    printf("%s %016llX\n", l, b);
}
static void bytes(const char* l, const char* s, size_t n) {
    size_t k;
    printf("%s ", l);
    for (k = 0; k < n; ++k) printf("%02X", (unsigned char)s[k]);
    putchar('\n');
}
static void t(const char* l, const char* s) {
    if (s) bytes(l, s, strlen(s)); else printf("%s null\n", l);
}
int main(int argc, char** argv) {
    int a, i;
    int32_t n;"""


def c_program():
    out = [C_PRELUDE]
    for s in API.structs:
        out.append(f'  printf("{s.name} %d\\n", (int)sizeof({s.name}));')
        out += [f'  printf("{s.name}.{f.name} %d\\n", (int)offsetof({s.name}, {f.name}));'
                for f in s.fields]
    out += ["  for (a = 1; a < argc; ++a) {",
            "    tarvik_data* jw = tarvik_new(); tarvik_header h; tarvik_picked_point p;",
            "    tarvik_attr attr = {" + ", ".join(map(str, ATTR)) + "};",
            "    const char* answer; size_t size; FILE* f; char raw[65536]; size_t got;",
            '    printf("open %d\\n", (int)tarvik_open(jw, argv[a]));',
            "    tarvik_header_of(jw, &h);"]
    out += fields("C", "h", "tarvik_header", "    ")
    out += ["    for (i = 1; i <= h.IPointN; ++i) {", "      tarvik_picked(jw, i, &p);"]
    out += fields("C", "p", "tarvik_picked_point", "      ", "picked")
    out.append("    }")
    for code, getter, struct in bindings.kinds_and_getters(API):
        out += ["    {", f"      const {struct}* r = {getter}(jw, &n);",
                f'      printf("{getter} %d %d\\n", (int)n,',
                f"             (int)tarvik_count(jw, (tarvik_kind){code}));",
                "      for (i = 0; i < n; ++i) {"]
        out += fields("C", "r[i]", struct, "        ", getter)
        out += ["      }", "    }"]
    out += ['    f = fopen(argv[a], "rb"); got = fread(raw, 1, sizeof raw, f); fclose(f);',
            "    tarvik_free(jw); jw = tarvik_new();",
            '    printf("read %d\\n", (int)tarvik_read_bytes(jw, raw, got));',
            "    tarvik_s_init(jw);"]
    out += [f'    printf("{name} %d\\n", (int){name}(jw, {answer_args(args, "&attr", "NULL")}));'
            for name, args in ANSWER]
    out += ["    tarvik_s_ent_allp(jw, -1, -1, -1, -1, -1, -1, -1, -1);",
            "    tarvik_answer(jw, &answer, &size);", '    bytes("answer", answer, size);',
            "    tarvik_free(jw);", "  }", "  return 0;", "}", ""]
    return "\n".join(out)


CS_PRELUDE = r"""using System;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;
using Tarvik;
static class Check {
    static void P(string s) { Console.Out.Write(s + "\n"); }
    static void D(string l, double v) {
        P(l + " " + BitConverter.DoubleToInt64Bits(v).ToString("X16"));
    }
    static string Hex(byte[] b) {
        var s = new StringBuilder();
        foreach (byte x in b) s.Append(x.ToString("X2"));
        return s.ToString();
    }
    static void T(string l, IntPtr p) {
        string s = Native.Utf8(p);
        P(l + " " + (s == null ? "null" : Hex(Encoding.UTF8.GetBytes(s))));
    }
    static int Main(string[] args) {
        int n;"""


def cs_program():
    out = [CS_PRELUDE]
    for s in API.structs:
        out.append(f'    P("{s.name} " + Marshal.SizeOf(typeof({s.name})));')
        out += [f'    P("{s.name}.{f.name} " + '
                f'Marshal.OffsetOf(typeof({s.name}), "{f.name}").ToInt32());' for f in s.fields]
    out += ["    foreach (string file in args) {",
            "      IntPtr jw = Native.tarvik_new(); tarvik_header h; tarvik_picked_point p;",
            "      var attr = new tarvik_attr { " + ", ".join(
                f"{f.name} = {v}" for f, v in zip(API.struct("tarvik_attr").fields, ATTR)) + " };",
            '      P("open " + (int)Native.tarvik_open(jw, file));',
            "      Native.tarvik_header_of(jw, out h);"]
    out += fields("C#", "h", "tarvik_header", "      ")
    out += ["      for (int i = 1; i <= h.IPointN; ++i) {",
            "        Native.tarvik_picked(jw, i, out p);"]
    out += fields("C#", "p", "tarvik_picked_point", "        ", "picked")
    out.append("      }")
    for code, getter, struct in bindings.kinds_and_getters(API):
        out += ["      {", f"        IntPtr r = Native.{getter}(jw, out n);",
                f'        P("{getter} " + n + " " + '
                f"Native.tarvik_count(jw, (tarvik_kind){code}));",
                "        for (int i = 0; i < n; ++i) {",
                f"          {struct} v = Native.Record<{struct}>(r, i);"]
        out += fields("C#", "v", struct, "          ", getter)
        out += ["        }", "      }"]
    out += ["      byte[] raw = File.ReadAllBytes(file);",
            "      Native.tarvik_free(jw); jw = Native.tarvik_new();",
            '      P("read " + (int)Native.tarvik_read_bytes(jw, raw, (UIntPtr)raw.Length));',
            "      Native.tarvik_s_init(jw);"]
    out += [f'      P("{name} " + (int)Native.{name}(jw, '
            f'{answer_args(args, "ref attr", "IntPtr.Zero")}));' for name, args in ANSWER]
    out += ["      Native.tarvik_s_ent_allp(jw, -1, -1, -1, -1, -1, -1, -1, -1);",
            "      IntPtr answer; UIntPtr size;",
            "      Native.tarvik_answer(jw, out answer, out size);",
            "      byte[] got = new byte[(int)size]; Marshal.Copy(answer, got, 0, got.Length);",
            '      P("answer " + Hex(got));',
            "      Native.tarvik_free(jw);", "    }", "    return 0;", "  }", "}", ""]
    return "\n".join(out)


PASCAL_PRELUDE = r"""program check;
{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}
uses SysUtils, Math, tarvik;
procedure P(const s: AnsiString); begin Write(s, #10); end;
function Hex(s: PAnsiChar; n: NativeUInt): AnsiString;
var k: NativeUInt;
begin
  Result := '';
  if n > 0 then for k := 0 to n - 1 do Result := Result + IntToHex(Ord(s[k]), 2);
end;
procedure D(const l: AnsiString; v: Double); begin P(l + ' ' + IntToHex(PInt64(@v)^, 16)); end;
procedure T(const l: AnsiString; s: PAnsiChar);
begin if s = nil then P(l + ' null') else P(l + ' ' + Hex(s, StrLen(s))); end;
var
  a, i: Integer; n: Int32; jw: Ptarvik_data; h: tarvik_header; pp: tarvik_picked_point;
  attr: tarvik_attr; answer: PAnsiChar; size: NativeUInt; raw: array of Byte; f: File;
  name: RawByteString; r: Pointer;
begin
  SetExceptionMask([exInvalidOp, exDenormalized, exZeroDivide, exOverflow, exUnderflow,
    exPrecision]);"""


def pascal_program():
    out = [PASCAL_PRELUDE]
    for s in API.structs:
        out.append(f"  P('{s.name} ' + IntToStr(SizeOf({s.name})));")
        out += [f"  P('{s.name}.{f.name} ' + IntToStr(NativeUInt(@(P{s.name}(nil)^.{f.name}))));"
                for f in s.fields]
    out += ["  for a := 1 to ParamCount do begin",
            "    name := RawByteString(ParamStr(a));",
            "    jw := tarvik_new();"]
    out += [f"    attr.{f.name} := {v};" for f, v in zip(API.struct("tarvik_attr").fields, ATTR)]
    out += ["    P('open ' + IntToStr(tarvik_open(jw, PAnsiChar(name))));",
            "    tarvik_header_of(jw, h);"]
    out += fields("Pascal", "h", "tarvik_header", "    ")
    out += ["    for i := 1 to h.IPointN do begin", "      tarvik_picked(jw, i, pp);"]
    out += fields("Pascal", "pp", "tarvik_picked_point", "      ", "picked")
    out.append("    end;")
    for code, getter, struct in bindings.kinds_and_getters(API):
        record = f"P{struct}(NativeUInt(r) + NativeUInt(i) * SizeOf({struct}))^"
        out += [f"    r := {getter}(jw, n);",
                f"    P('{getter} ' + IntToStr(n) + ' ' + IntToStr(tarvik_count(jw, {code})));",
                "    for i := 0 to n - 1 do begin"]
        out += fields("Pascal", record, struct, "      ", getter)
        out.append("    end;")
    out += ["    FileMode := 0; AssignFile(f, ParamStr(a)); Reset(f, 1);",
            "    SetLength(raw, FileSize(f));",
            "    if Length(raw) > 0 then BlockRead(f, raw[0], Length(raw)); CloseFile(f);",
            "    tarvik_free(jw); jw := tarvik_new();",
            "    P('read ' + IntToStr(tarvik_read_bytes(jw, @raw[0], Length(raw))));",
            "    tarvik_s_init(jw);"]
    out += [f"    P('{name} ' + IntToStr({name}(jw, {answer_args(args, '@attr', 'nil')})));"
            for name, args in ANSWER]
    out += ["    tarvik_s_ent_allp(jw, -1, -1, -1, -1, -1, -1, -1, -1);",
            "    tarvik_answer(jw, answer, size);",
            "    P('answer ' + Hex(answer, size));",
            "    tarvik_free(jw);", "  end;", "end.", ""]
    return "\n".join(out)


def run(args, **kw):
    done = subprocess.run(args, capture_output=True, text=True, **kw)
    if done.returncode != 0:
        tail = "\n".join((done.stdout + done.stderr).splitlines()[-20:])
        sys.exit(f"FAIL {' '.join(args)}\n{tail}")
    return done.stdout


def main():
    os.makedirs(WORK, exist_ok=True)
    env = dict(os.environ, LD_LIBRARY_PATH=LIBDIR, LC_ALL="C")
    for name, text in (("check.c", c_program()), ("check.cs", cs_program()),
                       ("check.pas", pascal_program())):
        with open(os.path.join(WORK, name), "w", encoding="utf-8") as f:
            f.write(text)
    w = lambda n: os.path.join(WORK, n)  # noqa: E731
    run(["cc", "-std=c99", "-Wall", "-Werror", "-I" + os.path.join(ROOT, "include"), w("check.c"),
         "-L" + LIBDIR, "-ltarvik", "-o", w("check-c")])
    run(["mcs", "-nologo", "-warnaserror", "-out:" + w("check-cs.exe"), w("check.cs"),
         os.path.join(ROOT, "bindings/csharp/Tarvik.cs")])
    run(["fpc", "-Mdelphi", "-vew", "-Fu" + os.path.join(ROOT, "bindings/pascal"), "-FU" + WORK,
         "-Fl" + LIBDIR, "-o" + w("check-pas"), w("check.pas")], cwd=WORK)
    outputs = {
        "C": run([w("check-c")] + SAMPLES, env=env),
        "C#": run(["mono", w("check-cs.exe")] + SAMPLES, env=env),
        "Pascal": run([w("check-pas")] + SAMPLES, env=env),
    }
    failed = 0
    for language in ("C#", "Pascal"):
        if outputs[language] != outputs["C"]:
            failed += 1
            diff = difflib.unified_diff(outputs["C"].splitlines(), outputs[language].splitlines(),
                                        "C", language, lineterm="", n=1)
            print(f"FAIL {language} sees otherwise than C:")
            print("\n".join(list(diff)[:40]))
    lines = outputs["C"].count("\n")
    verdict = "not the same" if failed else "the same"
    print(f"{lines} lines of layout and values, {verdict} in C, C# and Pascal")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
