"""A command as a user writes it with type checking on: every name it uses
from the package is declared, so `mypy --strict` passes on it."""
from typing import List, Tuple

import tarvik
from tarvik import Kind, Line, Status


def moved(jw: tarvik.Exchange, dx: float, dy: float) -> int:
    """Every line and circle of the selection moved by (dx, dy), in the host's order."""
    count = 0
    for kind, record in jw.selection():
        if kind == Kind.LINE and isinstance(record, Line):
            jw.collect_line(x1=record.x1 + dx, y1=record.y1 + dy, x2=record.x2 + dx,
                            y2=record.y2 + dy, attr=record.att)
            count += 1
    for c in jw.circles:
        jw.collect_circle(x=c.cx + dx, y=c.cy + dy, r=c.cr, attr=c.att)
        count += 1
    return count


def main(path: str) -> int:
    try:
        jw = tarvik.open(path)
    except tarvik.TarvikError as e:
        return 2 if e.status == Status.NO_FILE else 1
    with jw:
        layer: int = jw.CurLay
        width: float = jw.CurMjsW
        first: List[Line] = jw.lines[:1]
        points: List[Tuple[float, float]] = jw.picked_points
        jw.collect_lgrp(lgrp=jw.CurLGrp)
        n = moved(jw, 10.0, 0.0)
        answer = jw.answer
        answer.init()
        answer.lay(lay=layer)
        answer.ent_all(col=2, polylines=True)
        answer.lines([(0.0, 0.0, width, 0.0)] + [(p[0], p[1], 0.0, 0.0) for p in points])
        answer.text(no=0, x1=0, y1=0, x2=1, y2=0, text=f"{n} moved, {len(first)} first")
        answer.save()
    return 0
