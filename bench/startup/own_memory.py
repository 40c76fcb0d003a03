#!/usr/bin/env python3
"""own_memory.py PID...: the memory (kB) the processes hold together, each resident page
counted once and shared out only among them, as if nothing else on the machine mapped the
same library pages. PSS divides a page among every process that maps it, so the same
program measures smaller whenever another program using the browser engine happens to run;
this figure does not move with them."""
import collections
import struct
import sys

PRESENT = 1 << 63
FRAME = (1 << 55) - 1


def resident_frames(pid):
    """The physical frames of the pages resident in PID (needs root to see them)."""
    frames = set()
    with open(f"/proc/{pid}/smaps") as smaps, open(f"/proc/{pid}/pagemap", "rb") as pagemap:
        start = end = 0
        for line in smaps:
            fields = line.split()
            if "-" in fields[0] and not fields[0].endswith(":"):
                low, high = fields[0].split("-")
                start, end = int(low, 16), int(high, 16)
            elif fields[0] == "Rss:" and int(fields[1]) > 0:
                pagemap.seek(start // 4096 * 8)
                for (entry,) in struct.iter_unpack("<Q", pagemap.read((end - start) // 4096 * 8)):
                    if entry & PRESENT:
                        frames.add(entry & FRAME)
    return frames


def main(pids):
    frames = {}
    for pid in pids:
        try:
            frames[pid] = resident_frames(pid)
        except OSError:
            pass  # the process ended meanwhile
    mappers = collections.Counter()
    for owned in frames.values():
        mappers.update(owned)
    if any(frame == 0 for owned in frames.values() for frame in owned):
        sys.exit("own_memory: physical frames are hidden (not running as root)")
    print(int(sum(4 / mappers[frame] for owned in frames.values() for frame in owned)))


if __name__ == "__main__":
    main(sys.argv[1:])
