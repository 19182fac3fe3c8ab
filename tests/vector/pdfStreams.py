#!/usr/bin/env python3
"""Prints a PDF file with its compressed streams inflated, for the vector output tests to search.

Usage: pdfStreams.py FILE
"""
import re
import sys
import zlib

data = open(sys.argv[1], "rb").read()
out = []
last = 0
for match in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
    out.append(data[last:match.start(1)])
    try:
        out.append(zlib.decompress(match.group(1)))
    except zlib.error:
        out.append(match.group(1))
    last = match.end(1)
out.append(data[last:])
sys.stdout.buffer.write(b"".join(out))
