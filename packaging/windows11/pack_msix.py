"""Packs the sparse package, unsigned, from AppxManifest.xml and its logos.

    python3 -m packaging.windows11.pack_msix OUT.msix --publisher SUBJECT [--version X.Y.Z] [--source DIR]

The manifest's $(Version) becomes LVShellExt/Version.h's version in four parts (or
--version's), its $(Publisher) SUBJECT: the signing certificate's subject as Windows
prints it, which Windows requires the publisher to equal. osslsigncode signs the
result; it adds AppxSignature.p7x and its content type itself.

The package is an OPC zip as the MSIX SDK writes one: the logos, AppxManifest.xml,
AppxBlockMap.xml and [Content_Types].xml, in that order; local headers with data
descriptors (bit 3) and zip64 records; a block map with the SHA-256 of every 64 KiB of
each file, each block deflated on its own so that Windows can check and inflate it
alone.
"""
import argparse
import base64
import hashlib
import pathlib
import re
import struct
import sys
import zlib
from dataclasses import dataclass, field
from xml.sax.saxutils import escape, quoteattr

from .. import product_version, reproducible

HERE = pathlib.Path(__file__).resolve().parent

MANIFEST = "AppxManifest.xml"
BLOCK_MAP = "AppxBlockMap.xml"
CONTENT_TYPES = "[Content_Types].xml"
SIGNATURE = "AppxSignature.p7x"
BLOCK_SIZE = 64 * 1024
BLOCK_MAP_NAMESPACE = "http://schemas.microsoft.com/appx/2010/blockmap"
SHA256_METHOD = "http://www.w3.org/2001/04/xmlenc#sha256"
CONTENT_TYPES_NAMESPACE = "http://schemas.openxmlformats.org/package/2006/content-types"
# The package's own parts, named by Override; the payload by its extension.
FOOTPRINT_TYPES = {
    MANIFEST: "application/vnd.ms-appx.manifest+xml",
    BLOCK_MAP: "application/vnd.ms-appx.blockmap+xml",
    SIGNATURE: "application/vnd.ms-appx.signature",
}
EXTENSION_TYPES = {"png": "image/png"}
# The logos the manifest names, below the source folder.
LOGO_ATTRIBUTES = ("Logo", "Square150x150Logo", "Square44x44Logo")

STORED, DEFLATED = 0, 8
ZIP_VERSION = 45  # zip64
DATA_DESCRIPTOR_FLAG = 0x0008


class PackError(Exception):
    """A source of the package is missing or cannot go into it."""


@dataclass
class Part:
    name: str  # as the zip names it, with /
    data: bytes
    method: int = STORED
    compressed: bytes = b""
    block_sizes: list = field(default_factory=list)  # compressed size per block, deflated only

    @property
    def block_map_name(self):
        return self.name.replace("/", "\\")


def blockwise_part(name, data):
    """A file of the block map: deflated a block at a time, each block ending on a full
    flush, or stored where deflating does not make it smaller."""
    deflater = zlib.compressobj(9, zlib.DEFLATED, -15)
    blocks = []
    for start in range(0, len(data), BLOCK_SIZE):
        last = start + BLOCK_SIZE >= len(data)
        block = deflater.compress(data[start : start + BLOCK_SIZE])
        block += deflater.flush(zlib.Z_FINISH if last else zlib.Z_FULL_FLUSH)
        blocks.append(block)
    compressed = b"".join(blocks)
    if not data or len(compressed) >= len(data):
        return Part(name, data, STORED, data)
    return Part(name, data, DEFLATED, compressed, [len(block) for block in blocks])


def whole_part(name, data):
    deflater = zlib.compressobj(9, zlib.DEFLATED, -15)
    return Part(name, data, DEFLATED, deflater.compress(data) + deflater.flush())


def block_map_xml(parts):
    lines = [
        '<?xml version="1.0" encoding="UTF-8" standalone="no"?>',
        f'<BlockMap xmlns="{BLOCK_MAP_NAMESPACE}" HashMethod="{SHA256_METHOD}">',
    ]
    for part in parts:
        lfh_size = 30 + len(part.name.encode("utf-8"))
        lines.append(f"<File Name={quoteattr(part.block_map_name)} Size=\"{len(part.data)}\" LfhSize=\"{lfh_size}\">")
        for index, start in enumerate(range(0, len(part.data), BLOCK_SIZE)):
            digest = base64.b64encode(hashlib.sha256(part.data[start : start + BLOCK_SIZE]).digest()).decode()
            size = f' Size="{part.block_sizes[index]}"' if part.method == DEFLATED else ""
            lines.append(f'<Block Hash="{digest}"{size}/>')
        lines.append("</File>")
    lines.append("</BlockMap>")
    return "\r\n".join(lines).encode("utf-8")


def content_types_xml(parts):
    defaults = {}
    for part in parts:
        if part.name in FOOTPRINT_TYPES:
            continue
        extension = part.name.rpartition(".")[2].lower()
        if extension not in EXTENSION_TYPES:
            raise PackError(f"{part.name}: no content type is known for .{extension} files")
        defaults[extension] = EXTENSION_TYPES[extension]
    entries = [f'<Default Extension="{extension}" ContentType="{kind}"/>' for extension, kind in defaults.items()]
    entries += [
        f'<Override PartName="/{name}" ContentType="{FOOTPRINT_TYPES[name]}"/>' for name in (MANIFEST, BLOCK_MAP)
    ]
    return (
        '<?xml version="1.0" encoding="UTF-8"?>'
        f'<Types xmlns="{CONTENT_TYPES_NAMESPACE}">{"".join(entries)}</Types>'
    ).encode("utf-8")


def write_zip(path, parts):
    """The parts as a zip with data descriptors and zip64 records throughout, each
    modified at SOURCE_DATE_EPOCH, so that the same sources give the same package."""
    dos_time, dos_date = reproducible.zip_time()
    out = bytearray()
    central = bytearray()
    for part in parts:
        name = part.name.encode("utf-8")
        offset = len(out)
        crc = zlib.crc32(part.data)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, ZIP_VERSION, DATA_DESCRIPTOR_FLAG, part.method, dos_time,
                           dos_date, 0, 0, 0, len(name), 0) + name
        out += part.compressed
        out += struct.pack("<IIQQ", 0x08074B50, crc, len(part.compressed), len(part.data))
        zip64 = struct.pack("<HHQQQ", 0x0001, 24, len(part.data), len(part.compressed), offset)
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, ZIP_VERSION, ZIP_VERSION, DATA_DESCRIPTOR_FLAG,
                               part.method, dos_time, dos_date, crc, 0xFFFFFFFF, 0xFFFFFFFF, len(name), len(zip64),
                               0, 0, 0, 0, 0xFFFFFFFF) + name + zip64
    central_offset = len(out)
    out += central
    end64_offset = len(out)
    count = len(parts)
    out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, ZIP_VERSION, ZIP_VERSION, 0, 0, count, count, len(central),
                       central_offset)
    out += struct.pack("<IIQI", 0x07064B50, 0, end64_offset, 1)
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    pathlib.Path(path).write_bytes(bytes(out))


def manifest_text(source, version, publisher):
    path = source / MANIFEST
    if not path.is_file():
        raise PackError(f"the manifest {path} is missing")
    text = path.read_text(encoding="utf-8")
    for name, value in (("Version", product_version.four_part(version)), ("Publisher", publisher)):
        placeholder = f"$({name})"
        if placeholder not in text:
            raise PackError(f"{path}: no {placeholder} to fill in")
        text = text.replace(placeholder, escape(value, {'"': "&quot;"}))
    return text


def logo_names(manifest):
    """The logos the manifest names, with /, in their order of first mention."""
    names = []
    for attribute in LOGO_ATTRIBUTES:
        for found in re.finditer(rf"<{attribute}>([^<]+)</{attribute}>|\b{attribute}=\"([^\"]+)\"", manifest):
            name = (found.group(1) or found.group(2)).replace("\\", "/")
            if name not in names:
                names.append(name)
    return names


def package_parts(source, version, publisher):
    """Every part of the unsigned package, in its order."""
    manifest = manifest_text(source, version, publisher)
    payload = []
    for name in logo_names(manifest):
        logo = source / name
        if not logo.is_file():
            raise PackError(f"the logo {logo}, which the manifest names, is missing")
        payload.append(blockwise_part(name, logo.read_bytes()))
    mapped = payload + [blockwise_part(MANIFEST, manifest.encode("utf-8"))]
    return mapped + [whole_part(BLOCK_MAP, block_map_xml(mapped)), whole_part(CONTENT_TYPES, content_types_xml(mapped))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--publisher", required=True, help="the signing certificate's subject as Windows prints it")
    parser.add_argument("--version", help="another version than Version.h's, as X.Y.Z")
    parser.add_argument("--source", type=pathlib.Path, default=HERE, help="the manifest's folder")
    options = parser.parse_args()
    try:
        version = options.version or product_version.read_version()
        write_zip(options.out, package_parts(options.source, version, options.publisher))
    except (PackError, product_version.VersionError) as error:
        sys.exit(f"pack_msix: {error}")


if __name__ == "__main__":
    main()
