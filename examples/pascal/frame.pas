{ frame, in Delphi or Free Pascal over the library's C interface (the unit
  tarvik): draws a rectangle around the three points the user picked, with a
  circle at each corner and a text naming its size. It answers as the C++
  frame does, to the byte.
    fpc -Mdelphi -Fu<folder of tarvik.pas> -Fl<folder of the library> frame.pas }
program frame;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}

uses
  SysUtils, Math, tarvik;

{ The library's UTF-8 bytes as they are, without a code page's conversion. }
function Bytes(p: PAnsiChar): RawByteString;
begin
  SetString(Result, p, StrLen(p));
end;

{ A number as the exchange file writes it. }
function Number(v: Double): RawByteString;
var
  text: array[0..31] of AnsiChar;
begin
  SetString(Result, PAnsiChar(@text[0]), tarvik_float_text(v, @text[0], SizeOf(text)));
end;

var
  fileName, size: RawByteString;
  jw: Ptarvik_data;
  h: tarvik_header;
  p: tarvik_picked_point;
  x1, y1, x2, y2: Double;
  xs, ys: array[0..1] of Double;
  k, i, j: Integer;
begin
  { Pascal traps floating-point exceptions that C leaves quiet: the library
    computes by the IEEE rules. }
  SetExceptionMask([exInvalidOp, exDenormalized, exZeroDivide, exOverflow, exUnderflow,
    exPrecision]);
  fileName := Bytes(tarvik_program_folder()) + Bytes(tarvik_temp_file_name());
  jw := tarvik_new();
  if jw = nil then Halt(1);
  tarvik_open(jw, PAnsiChar(fileName)); { as in C++: look at what was read }
  tarvik_header_of(jw, h);
  if h.IPointN < 3 then
  begin
    tarvik_free(jw);
    Halt(1);
  end;
  tarvik_s_init(jw);

  tarvik_picked(jw, 1, p);
  x1 := p.x; x2 := p.x; y1 := p.y; y2 := p.y;
  for k := 2 to 3 do
  begin
    tarvik_picked(jw, k, p);
    x1 := Min(x1, p.x);
    x2 := Max(x2, p.x);
    y1 := Min(y1, p.y);
    y2 := Max(y2, p.y);
  end;

  { Where the host stands now; each line below is written only when it changes. }
  tarvik_s_lgrp(jw, h.CurLGrp);
  tarvik_s_lay(jw, h.CurLay);
  tarvik_s_col(jw, 2, 1); { host colour 2 }
  tarvik_s_ltp(jw, 1, 1); { solid }
  tarvik_s_wid(jw, h.CurWid);

  { The four sides as one polyline. }
  tarvik_s_pline_reset(jw);
  tarvik_s_pline_set(jw, x1, y1, x2, y1);
  tarvik_s_pline_set(jw, x2, y1, x2, y2);
  tarvik_s_pline_set(jw, x2, y2, x1, y2);
  tarvik_s_pline_set(jw, x1, y2, x1, y1);
  tarvik_s_pline(jw);

  xs[0] := x1; xs[1] := x2; ys[0] := y1; ys[1] := y2;
  for i := 0 to 1 do
    for j := 0 to 1 do
      tarvik_s_circle(jw, xs[i], ys[j], 1.0);

  tarvik_s_mjs(jw, 2, 0, 0, 0, 0, 0); { the host's text kind 2 }
  size := Number(x2 - x1) + ' x ' + Number(y2 - y1);
  tarvik_s_text(jw, 0, x1, y2 + 2, 1, 0, PAnsiChar(size)); { reading along +x }

  k := tarvik_save(jw, PAnsiChar(fileName));
  tarvik_free(jw);
  if k <> TARVIK_STATUS_OK then Halt(1);
end.
