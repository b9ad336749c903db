#!/usr/bin/env python3
"""Packs the staged game data into a pak: pack_pak.py PAK NAME...

Run in the staging folder. Every folder that holds a member gets a member of
its own ("maps/", "maps/sub/"), since the file system finds sub-folders of a
pak only through such members. Names are sorted and every member carries one
fixed time stamp, so the pak's bytes depend on its sources only.
"""
import os
import sys
import zipfile

STAMP = (2004, 8, 3, 0, 0, 0)


def main():
    pak, names = sys.argv[1], sys.argv[2:]
    folders = set()
    for name in names:
        parts = name.split("/")[:-1]
        for depth in range(1, len(parts) + 1):
            folders.add("/".join(parts[:depth]) + "/")
    aside = pak + ".tmp"
    with zipfile.ZipFile(aside, "w", zipfile.ZIP_DEFLATED) as out:
        for member in sorted(folders | set(names)):
            info = zipfile.ZipInfo(member, STAMP)
            if member.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                out.writestr(info, b"", zipfile.ZIP_STORED)
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(member, "rb") as source:
                    out.writestr(info, source.read())
    os.replace(aside, pak)


if __name__ == "__main__":
    main()
