#!/usr/bin/env python3
"""Writes the release zip so that the same files give the same bytes on any
machine, for any user, in any time zone: entries in name order, each with the
given time (from the commit) and fixed attributes, and nothing else.

    release_zip.py OUT.zip EPOCH NAME=FILE...
"""
import sys
import time
import zipfile

# The earliest time a zip can hold is 1980-01-01.
ZIP_EPOCH = 315532800
FILE_ATTRIBUTE_ARCHIVE = 0x20


def main():
    out, epoch = sys.argv[1], max(int(sys.argv[2]), ZIP_EPOCH)
    entries = sorted(arg.split("=", 1) for arg in sys.argv[3:])
    stamp = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(out, "w") as z:
        for name, path in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 0  # MS-DOS: no owner, no Unix mode
            info.external_attr = FILE_ATTRIBUTE_ARCHIVE
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
