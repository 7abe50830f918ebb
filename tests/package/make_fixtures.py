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
import struct
import subprocess
import sys
import zlib

PACKAGING = pathlib.Path(__file__).resolve().parents[2] / "packaging"
sys.path.insert(0, str(PACKAGING))
sys.path.insert(0, str(PACKAGING / "windows11"))
import pack_msix  # noqa: E402
import product_version  # noqa: E402
import signing  # noqa: E402

PUBLISHER = "CN=Kestrane Software (test), O=Kestrane Software, C=US"


def deflated(data, level=9):
    compressor = zlib.compressobj(level, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush()


def zip64_archive(folder, parts):
    """As the package's packer writes it: data descriptors, zip64 sizes in the central
    directory, and the zip64 end records."""
    path = os.path.join(folder, "zip64-layout.tmp")
    pack_msix.write_zip(path, [pack_msix.whole_part(name, data) for name, data in parts])
    data = pathlib.Path(path).read_bytes()
    os.remove(path)
    return data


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
    version = product_version.read_version(version_h)
    xml = pack_msix.manifest_text(pathlib.Path(manifest).parent, version, PUBLISHER).encode("utf-8")
    logo = bytes(random.Random(7).randrange(256) for _ in range(3000))
    parts = [("Assets/StoreLogo.png", logo), ("AppxManifest.xml", xml)]

    released_package(folder)
    package = zip64_archive(folder, parts)
    write(folder, "zip64.msix", package)
    write(folder, "stored.msix", plain_archive(parts, 0))
    write(folder, "deflated-plain.msix", plain_archive(parts, 8))
    write(folder, "no-manifest.msix", zip64_archive(folder, parts[:1]))
    write(folder, "truncated.msix", package[: len(package) // 2])
    write(folder, "not-a-zip.msix", b"This is a text file, not a package.\r\n")
    write(folder, "not-xml.msix", zip64_archive(folder, [("AppxManifest.xml", b"<Package><Identity Name=")]))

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
