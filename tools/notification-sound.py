#!/usr/bin/env python3
"""Writes the notification sound that the installation step places as MSN.mp3.

A two-note chime (a rising fifth, soft attack, bell-like decay), synthesised here so the
program ships a sound of its own. Authoring only: the output WAV is encoded to MP3 with
Debian's lame, which the program itself never needs:

    tools/notification-sound.py /tmp/chime.wav
    lame --quiet -t -m m -b 48 /tmp/chime.wav resources/MSN.mp3
"""
import math
import struct
import sys
import wave

RATE = 22050
# (start seconds, frequency Hz, length seconds, loudness)
NOTES = [(0.00, 784.0, 0.55, 0.45), (0.16, 1174.7, 0.75, 0.40)]
LENGTH = 0.95


def sample(t):
    value = 0.0
    for start, freq, length, loud in NOTES:
        local = t - start
        if local < 0 or local > length:
            continue
        attack = min(1.0, local / 0.008)
        decay = math.exp(-local * 6.0)
        # A quiet octave above gives the note a bell colour.
        tone = math.sin(2 * math.pi * freq * local) + 0.25 * math.sin(4 * math.pi * freq * local)
        value += loud * attack * decay * tone
    return max(-1.0, min(1.0, value))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: notification-sound.py OUT.wav")
    frames = bytearray()
    for n in range(int(RATE * LENGTH)):
        frames += struct.pack("<h", int(sample(n / RATE) * 32000))
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
