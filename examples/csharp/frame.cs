// frame, in C# over the library's C interface (Tarvik.cs): draws a rectangle
// around the three points the user picked, with a circle at each corner and a
// text naming its size. It answers as the C++ frame does, to the byte.
//   mcs -out:frame.exe frame.cs Tarvik.cs     (mono; csc alike on Windows)
// with tarvik.dll (libtarvik.so) beside frame.exe or on the library path.
using System;
using System.IO;
using System.Text;
using Tarvik;

static class Frame
{
    // A number as the exchange file writes it.
    static string Number(double v)
    {
        byte[] text = new byte[32];
        UIntPtr n = Native.tarvik_float_text(v, text, (UIntPtr)text.Length);
        return Encoding.ASCII.GetString(text, 0, (int)n);
    }

    static int Main()
    {
        // The host writes the exchange file beside the command's program. Under
        // a runtime (mono, dotnet) tarvik_program_folder() is the runtime's
        // folder: the program's own is AppContext.BaseDirectory.
        string file = Path.Combine(AppContext.BaseDirectory,
                                   Native.Utf8(Native.tarvik_temp_file_name()));
        IntPtr jw = Native.tarvik_new();
        if (jw == IntPtr.Zero) return 1;
        try
        {
            Native.tarvik_open(jw, file); // as in C++: look at what was read
            tarvik_header h;
            Native.tarvik_header_of(jw, out h);
            if (h.IPointN < 3) return 1;
            Native.tarvik_s_init(jw);

            tarvik_picked_point p;
            Native.tarvik_picked(jw, 1, out p);
            double x1 = p.x, x2 = p.x, y1 = p.y, y2 = p.y;
            for (int k = 2; k <= 3; ++k)
            {
                Native.tarvik_picked(jw, k, out p);
                x1 = Math.Min(x1, p.x);
                x2 = Math.Max(x2, p.x);
                y1 = Math.Min(y1, p.y);
                y2 = Math.Max(y2, p.y);
            }

            // Where the host stands now; each line below is written only when it changes.
            Native.tarvik_s_lgrp(jw, h.CurLGrp);
            Native.tarvik_s_lay(jw, h.CurLay);
            Native.tarvik_s_col(jw, 2, 1); // host colour 2
            Native.tarvik_s_ltp(jw, 1, 1); // solid
            Native.tarvik_s_wid(jw, h.CurWid);

            // The four sides as one polyline.
            Native.tarvik_s_pline_reset(jw);
            Native.tarvik_s_pline_set(jw, x1, y1, x2, y1);
            Native.tarvik_s_pline_set(jw, x2, y1, x2, y2);
            Native.tarvik_s_pline_set(jw, x2, y2, x1, y2);
            Native.tarvik_s_pline_set(jw, x1, y2, x1, y1);
            Native.tarvik_s_pline(jw);

            foreach (double x in new[] { x1, x2 })
                foreach (double y in new[] { y1, y2 })
                    Native.tarvik_s_circle(jw, x, y, 1.0);

            Native.tarvik_s_mjs(jw, 2, 0, 0, 0, 0, 0); // the host's text kind 2
            string size = Number(x2 - x1) + " x " + Number(y2 - y1);
            Native.tarvik_s_text(jw, 0, x1, y2 + 2, 1, 0, size); // reading along +x

            return Native.tarvik_save(jw, file) == tarvik_status.TARVIK_OK ? 0 : 1;
        }
        finally
        {
            Native.tarvik_free(jw);
        }
    }
}
