#!/usr/bin/env python3
"""Fixtures for the package tests: the sparse package as the release packs and signs
it, with a throwaway test certificate; the same manifest in zip layouts of its own and
in packages that are wrong on purpose; and raw deflate streams beside the bytes they
inflate to.

    make_fixtures.py MANIFEST VERSION_H OUTPUT_FOLDER
"""
import os
import pathlib
import random
import re
import struct
import subprocess
import sys
import zlib

PACKAGING = pathlib.Path(__file__).resolve().parents[2] / "packaging"
sys.path.insert(0, str(PACKAGING))
import signing  # noqa: E402

PUBLISHER = "CN=Kestrane Software (test), O=Kestrane Software, C=US"


def version_of(version_h):
    text = open(version_h, encoding="utf-8").read()
    parts = [re.search(r"#define LV_VERSION_%s (\d+)" % part, text).group(1) for part in ("MAJOR", "MINOR", "PATCH")]
    return ".".join(parts) + ".0"


def manifest_bytes(manifest, version):
    text = open(manifest, encoding="utf-8").read()
    identity = re.search(r"<Identity\b[^>]*>", text).group(0)
    filled = re.sub(r'Publisher="[^"]*"', 'Publisher="%s"' % PUBLISHER, identity)
    filled = re.sub(r'Version="[^"]*"', 'Version="%s"' % version, filled)
    return text.replace(identity, filled).encode("utf-8")


def deflated(data, level=9):
    compressor = zlib.compressobj(level, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush()


def zip64_archive(parts):
    """As the package's packer writes it: data descriptors, zip64 sizes in the central
    directory, and the zip64 end records."""
    out = bytearray()
    directory = bytearray()
    for name, data in parts:
        packed = deflated(data)
        offset = len(out)
        encoded = name.encode("utf-8")
        crc = zlib.crc32(data)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0x0008, 8, 0, 0, 0, 0, 0, len(encoded), 0) + encoded
        out += packed
        out += struct.pack("<IIQQ", 0x08074B50, crc, len(packed), len(data))
        extra = struct.pack("<HHQQQ", 1, 24, len(data), len(packed), offset)
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0x0008, 8, 0, 0, crc, 0xFFFFFFFF,
                                 0xFFFFFFFF, len(encoded), len(extra), 0, 0, 0, 0, 0xFFFFFFFF) + encoded + extra
    start = len(out)
    out += directory
    record = len(out)
    count = len(parts)
    out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count, len(directory), start)
    out += struct.pack("<IIQI", 0x07064B50, 0, record, 1)
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return bytes(out)


def plain_archive(parts, method):
    """A plain zip without zip64 records, its entries stored (0) or deflated (8)."""
    out = bytearray()
    directory = bytearray()
    for name, data in parts:
        packed = data if method == 0 else deflated(data)
        offset = len(out)
        encoded = name.encode("utf-8")
        crc = zlib.crc32(data)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0, crc, len(packed), len(data),
                           len(encoded), 0) + encoded + packed
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0, 0, crc, len(packed),
                                 len(data), len(encoded), 0, 0, 0, 0, 0, offset) + encoded
    start = len(out)
    out += directory
    comment = b"a comment after the directory"
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(parts), len(parts), len(directory), start,
                       len(comment)) + comment
    return bytes(out)


def released_package(folder):
    """Lorvane.msix, packed by the release's packer and signed as the release signs it."""
    pfx, _ = signing.test_certificate(os.path.join(folder, "signing"))
    signer = signing.Signer(pfx)
    if signer.subject != PUBLISHER:
        raise SystemExit(f"the test certificate's subject is {signer.subject}, not {PUBLISHER}")
    unsigned = os.path.join(folder, "unsigned.msix")
    subprocess.run([sys.executable, str(PACKAGING / "windows11" / "pack_msix.py"), unsigned, "--publisher",
                    signer.subject], check=True)
    signer.sign(unsigned, os.path.join(folder, "Lorvane.msix"), hashed=False)
    os.remove(unsigned)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as file:
        file.write(data)


def main():
    manifest, version_h, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    version = version_of(version_h)
    xml = manifest_bytes(manifest, version)
    logo = bytes(random.Random(7).randrange(256) for _ in range(3000))
    parts = [("Assets/StoreLogo.png", logo), ("AppxManifest.xml", xml)]

    released_package(folder)
    package = zip64_archive(parts)
    write(folder, "zip64.msix", package)
    write(folder, "stored.msix", plain_archive(parts, 0))
    write(folder, "deflated-plain.msix", plain_archive(parts, 8))
    write(folder, "no-manifest.msix", zip64_archive(parts[:1]))
    write(folder, "truncated.msix", package[: len(package) // 2])
    write(folder, "not-a-zip.msix", b"This is a text file, not a package.\r\n")
    write(folder, "not-xml.msix", zip64_archive([("AppxManifest.xml", b"<Package><Identity Name=")]))

    # Deflate streams of each block type, and the package's own way: 64 KiB blocks
    # each ended with a full flush.
    rng = random.Random(11)
    words = [b"Lorvane", b"menu", b"shell", b"entry", b"folder", b"\r\n", b" ", b"<Item/>"]
    text = b"".join(rng.choice(words) for _ in range(60000))
    noise = bytes(rng.randrange(256) for _ in range(70000))
    fixed = zlib.compressobj(9, zlib.DEFLATED, -15, 9, zlib.Z_FIXED)
    blocks = zlib.compressobj(9, zlib.DEFLATED, -15)
    chunked = b""
    for at in range(0, len(text), 65536):
        chunked += blocks.compress(text[at:at + 65536]) + blocks.flush(zlib.Z_FULL_FLUSH)
    chunked += blocks.flush()
    streams = {
        "fixed": (b"Lorvane", fixed.compress(b"Lorvane") + fixed.flush()),
        "dynamic": (xml, deflated(xml)),
        "stored": (noise, deflated(noise, 0)),
        "long-copies": (b"abc" * 50000, deflated(b"abc" * 50000)),
        "full-flush-blocks": (text, chunked),
        "empty": (b"", deflated(b"")),
    }
    for name, (raw, stream) in streams.items():
        write(folder, "inflate-%s.raw" % name, raw)
        write(folder, "inflate-%s.deflate" % name, stream)


main()
