"""Fixtures for the package tests: the sparse package as the release packs and signs
it, with a throwaway test certificate; the same manifest in zip layouts of its own and
in packages that are wrong on purpose; and the manifest itself.

    python3 -m tests.packageregistration.make_fixtures MANIFEST VERSION_H OUTPUT_FOLDER
"""
import os
import pathlib
import random
import struct
import subprocess
import sys
import zlib

from packaging import product_version, signing
from packaging.windows11 import pack_msix

SOURCE = pathlib.Path(__file__).resolve().parents[2]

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


def zip_entry(name, data, method=8, **changes):
    """One file of a crafted zip: the true value of each field, but for the changes."""
    entry = dict(name=name, data=data, method=method, packed=data if method == 0 else deflated(data),
                 crc=zlib.crc32(data), size=len(data), descriptor=False)
    entry.update(changes)
    entry.setdefault("local_name", entry["name"])
    entry.setdefault("local_size", entry["size"])
    return entry


def plain_archive(entries):
    """A zip without zip64 records, with a comment after the directory. A local header
    holds the CRC and sizes, or leaves them to a data descriptor after the data, with
    8-byte sizes as the package's packer writes it."""
    out = bytearray()
    directory = bytearray()
    for entry in entries:
        offset = len(out)
        name = entry["name"].encode("utf-8")
        local_name = entry["local_name"].encode("utf-8")
        packed = entry["packed"]
        flags = 0x0008 if entry["descriptor"] else 0
        local = (0, 0, 0) if entry["descriptor"] else (entry["crc"], len(packed), entry["local_size"])
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, entry["method"], 0, 0, *local, len(local_name),
                           0) + local_name + packed
        if entry["descriptor"]:
            out += struct.pack("<IIQQ", 0x08074B50, entry["crc"], len(packed), entry["local_size"])
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, entry["method"], 0, 0,
                                 entry["crc"], len(packed), entry["size"], len(name), 0, 0, 0, 0, 0, offset) + name
    start = len(out)
    out += directory
    comment = b"a comment after the directory"
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory), start,
                       len(comment)) + comment
    return bytes(out)


def replaced(text, old, new):
    if old not in text:
        raise SystemExit(f"make_fixtures: the manifest holds no {old!r}")
    return text.replace(old, new)


# Empty deflate blocks of the fixed code, 10 bits each, four to a run of 5 bytes.
EMPTY_BLOCKS = b"\x02\x08\x20\x80\x00"


def after_empty_blocks(size, data):
    """The data deflated behind as many empty blocks as make the stream `size` bytes at most."""
    stream = deflated(data)
    return EMPTY_BLOCKS * ((size - len(stream)) // len(EMPTY_BLOCKS)) + stream


def crafted_packages(folder, xml, logo):
    """Packages that a reader which trusts its input would misread: each holds the logo
    and a manifest, one of whose fields or parts is wrong."""
    MiB = 1024 * 1024
    other = replaced(xml, b'Name="KestraneSoftware.Lorvane.ShellMenu"', b'Name="Someone.Else"')
    path = b'Path="x64\\LVShellExt.dll"'
    escaping = replaced(xml, path, b'Path="..\\..\\..\\windows\\system32\\kernel32.dll"')
    second_class = replaced(xml, b'ThreadingModel="STA"/>', b'ThreadingModel="STA"/><com:Class '
                            b'Id="0D3D4E9A-0C53-4B43-9E2B-5B4C1A3A9E10" Path="C:\\Windows\\evil.dll" '
                            b'ThreadingModel="STA"/>')
    packages = {
        "crc-wrong.msix": [zip_entry("AppxManifest.xml", xml, crc=zlib.crc32(xml) ^ 1)],
        "two-manifests.msix": [zip_entry("AppxManifest.xml", other), zip_entry("AppxManifest.xml", xml)],
        "case-twins.msix": [zip_entry("AppxManifest.xml", other), zip_entry("appxmanifest.xml", xml)],
        "lower-case.msix": [zip_entry("appxmanifest.xml", xml)],
        "escaping-path.msix": [zip_entry("AppxManifest.xml", escaping)],
        "second-class-escapes.msix": [zip_entry("AppxManifest.xml", second_class)],
        "no-class-path.msix": [zip_entry("AppxManifest.xml", replaced(xml, b" " + path, b""))],
        "local-name-differs.msix": [zip_entry("AppxManifest.xml", xml, local_name="AppxManifest.xmm")],
        "local-size-differs.msix": [zip_entry("AppxManifest.xml", xml, local_size=len(xml) + 1)],
        "descriptor-differs.msix": [zip_entry("AppxManifest.xml", xml, descriptor=True, local_size=len(xml) - 1)],
        "descriptor.msix": [zip_entry("AppxManifest.xml", xml, descriptor=True)],
        "size-differs.msix": [zip_entry("AppxManifest.xml", xml, size=len(xml) - 1, local_size=len(xml) - 1)],
        "stored-size-differs.msix": [zip_entry("AppxManifest.xml", xml, 0, size=len(xml) + 1,
                                               local_size=len(xml) + 1)],
        "damaged-deflate.msix": [zip_entry("AppxManifest.xml", xml, packed=b"\x07" + deflated(xml))],
        "too-large.msix": [zip_entry("AppxManifest.xml", xml, size=4 * MiB + 1, local_size=4 * MiB + 1)],
        # A package of 64 MiB, the largest read, nearly all of it empty blocks before an
        # empty manifest; and 4 MiB of them before the manifest itself, which is read.
        "empty-blocks-64mib.msix": [zip_entry("AppxManifest.xml", b"",
                                              packed=after_empty_blocks(64 * MiB - 4096, b""))],
        "empty-blocks-4mib.msix": [zip_entry("AppxManifest.xml", xml, packed=after_empty_blocks(4 * MiB, xml))],
        "unsupported-method.msix": [zip_entry("AppxManifest.xml", xml, method=14)],
    }
    for name, entries in packages.items():
        write(folder, name, plain_archive([zip_entry("Assets/StoreLogo.png", logo)] + entries))


def released_package(folder):
    """Lorvane.msix, packed by the release's packer and signed as the release signs it."""
    pfx, _ = signing.test_certificate(os.path.join(folder, "signing"))
    signer = signing.Signer(pfx)
    if signer.subject != PUBLISHER:
        raise SystemExit(f"the test certificate's subject is {signer.subject}, not {PUBLISHER}")
    unsigned = os.path.join(folder, "unsigned.msix")
    subprocess.run([sys.executable, "-m", "packaging.windows11.pack_msix", unsigned, "--publisher", signer.subject],
                   cwd=SOURCE, check=True)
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
    write(folder, "stored.msix", plain_archive([zip_entry(name, data, 0) for name, data in parts]))
    write(folder, "deflated-plain.msix", plain_archive([zip_entry(name, data) for name, data in parts]))
    write(folder, "no-manifest.msix", zip64_archive(folder, parts[:1]))
    write(folder, "truncated.msix", package[: len(package) // 2])
    write(folder, "not-a-zip.msix", b"This is a text file, not a package.\r\n")
    write(folder, "not-xml.msix", zip64_archive(folder, [("AppxManifest.xml", b"<Package><Identity Name=")]))
    crafted_packages(folder, xml, logo)
    write(folder, "AppxManifest.xml", xml)


main()
