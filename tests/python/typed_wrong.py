"""What a type checker must refuse: each line marked is an error."""
import tarvik

jw = tarvik.read(b"")
jw.answer.line("0", 0, 1, 1)  # error: a text for a number
jw.answer.text(0, 0, 0, 1, 0, 5)  # error: a number for a text
x: str = jw.lines[0].x1  # error: a number taken as a text
jw.lines[0].x9  # error: no such field
jw.collect_circle(0, 0, 1, colour=3)  # error: no such argument
jw.CurLGrp.upper()  # error: an integer has no upper
