"""frame, in Python over the tarvik package: draws a rectangle around the
three points the user picked, with a circle at each corner and a text naming
its size. It answers as the C++ frame does, to the byte."""
import sys

import tarvik


def main() -> int:
    try:
        jw = tarvik.open(tarvik.temp_file())
    except tarvik.TarvikError:
        return 1
    with jw:
        if jw.IPointN < 3:
            return 1
        answer = jw.answer
        answer.init()

        points = [jw.picked(k) or (0.0, 0.0) for k in (1, 2, 3)]
        x1, x2 = min(x for x, _ in points), max(x for x, _ in points)
        y1, y2 = min(y for _, y in points), max(y for _, y in points)

        # Where the host stands now; each line below is written only when it changes.
        answer.lgrp(jw.CurLGrp)
        answer.lay(jw.CurLay)
        answer.col(2, mode=1)  # host colour 2
        answer.ltp(1, mode=1)  # solid
        answer.wid(jw.CurWid)

        # The four sides as one polyline.
        answer.pline_reset()
        answer.pline_set(x1, y1, x2, y1)
        answer.pline_set(x2, y1, x2, y2)
        answer.pline_set(x2, y2, x1, y2)
        answer.pline_set(x1, y2, x1, y1)
        answer.pline()

        for x in (x1, x2):
            for y in (y1, y2):
                answer.circle(x=x, y=y, r=1.0)

        answer.mjs(2)  # the host's text kind 2
        size = f"{tarvik.float_text(x2 - x1)} x {tarvik.float_text(y2 - y1)}"
        answer.text(no=0, x1=x1, y1=y2 + 2, x2=1, y2=0, text=size)  # reading along +x

        try:
            answer.save()
        except tarvik.TarvikError:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
