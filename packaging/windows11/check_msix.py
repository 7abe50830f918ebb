"""Checks a signed sparse package as Windows would before it accepts it.

    python3 -m packaging.windows11.check_msix [--ca-file PEM] PACKAGE.msix

osslsigncode verify checks the signature over the package, but neither the block map
against the files nor the manifest's publisher against the signer; Windows rejects a
package that fails any of them. This checks, and prints each fault with its reason:
- every part but the footprint is in the block map, and every file there is a part;
- each file's Size and LfhSize, each block's SHA-256 and, for deflated files, each
  block's Size, and that each deflated block inflates alone;
- a content type for every part;
- AppxSignature.p7x as the last part;
- the manifest's Publisher equal to the signer's subject as Windows prints it;
- the signature, by osslsigncode verify: its hash, the signer's chain up to a root in
  --ca-file (this machine's trusted roots without it; a release signed with the test
  certificate needs test-signing.cer), and the certificate's validity period.
Exits with 0 when the package holds, 1 when it does not, 2 for a wrong command line.
"""
import argparse
import base64
import hashlib
import re
import struct
import subprocess
import sys
import zipfile
import zlib
import xml.etree.ElementTree as ElementTree

from .. import signing
from .pack_msix import (BLOCK_MAP, BLOCK_MAP_NAMESPACE, BLOCK_SIZE, CONTENT_TYPES, CONTENT_TYPES_NAMESPACE, MANIFEST,
                        SHA256_METHOD, SIGNATURE)

BLOCK_MAP_NS = "{%s}" % BLOCK_MAP_NAMESPACE
TYPES_NS = "{%s}" % CONTENT_TYPES_NAMESPACE
MANIFEST_NS = "{http://schemas.microsoft.com/appx/manifest/foundation/windows10}"
# A signature part starts with this tag before its PKCS#7 signed data.
SIGNATURE_TAG = b"PKCX"


def raw_data(package, info):
    """The part's bytes as stored, and the size of its local header."""
    package.fp.seek(info.header_offset)
    header = package.fp.read(30)
    name_length, extra_length = struct.unpack("<HH", header[26:30])
    package.fp.seek(info.header_offset + 30 + name_length + extra_length)
    return package.fp.read(info.compress_size), 30 + name_length + extra_length


def part_data(package, info):
    """The part's bytes, inflated here rather than by zipfile, which stops at a CRC that
    does not match: the block hashes are what Windows checks."""
    stored, _ = raw_data(package, info)
    return zlib.decompressobj(-15).decompress(stored) if info.compress_type == zipfile.ZIP_DEFLATED else stored


def check_file(package, info, element):
    """The faults of one part against its File element of the block map."""
    name = element.get("Name")
    faults = []
    stored, lfh_size = raw_data(package, info)
    try:
        data = part_data(package, info)
    except zlib.error as error:
        return [f"{name}: does not inflate: {error}"]
    if element.get("Size") != str(len(data)):
        faults.append(f"{name}: Size {element.get('Size')} in the block map, {len(data)} bytes in the package")
    if element.get("LfhSize") != str(lfh_size):
        faults.append(f"{name}: LfhSize {element.get('LfhSize')} in the block map, a local header of {lfh_size}")
    blocks = element.findall(BLOCK_MAP_NS + "Block")
    expected_blocks = (len(data) + BLOCK_SIZE - 1) // BLOCK_SIZE
    if len(blocks) != expected_blocks:
        faults.append(f"{name}: {len(blocks)} blocks in the block map, {expected_blocks} for {len(data)} bytes")
    offset = 0
    for index, (block, start) in enumerate(zip(blocks, range(0, len(data), BLOCK_SIZE))):
        chunk = data[start : start + BLOCK_SIZE]
        digest = base64.b64encode(hashlib.sha256(chunk).digest()).decode()
        if block.get("Hash") != digest:
            faults.append(f"{name}: block {index}: hash {block.get('Hash')} in the block map, {digest} of the bytes")
        size = block.get("Size")
        if info.compress_type == zipfile.ZIP_STORED:
            if size is not None:
                faults.append(f"{name}: block {index} has a Size, but the file is stored")
            continue
        if size is None or not size.isdigit():
            faults.append(f"{name}: block {index} of a deflated file has no Size")
            return faults
        piece = stored[offset : offset + int(size)]
        offset += int(size)
        try:
            inflated = zlib.decompressobj(-15).decompress(piece)
        except zlib.error as error:
            faults.append(f"{name}: block {index} does not inflate alone: {error}")
            continue
        if inflated != chunk:
            faults.append(f"{name}: block {index} inflates alone to other bytes than the file's")
    if info.compress_type != zipfile.ZIP_STORED and offset != len(stored):
        faults.append(f"{name}: the blocks' sizes add up to {offset}, the deflated file has {len(stored)} bytes")
    return faults


def read_xml(package, parts, name):
    return ElementTree.fromstring(part_data(package, parts[name]))


def check_block_map(package, parts):
    block_map = read_xml(package, parts, BLOCK_MAP)
    if block_map.get("HashMethod") != SHA256_METHOD:
        return [f"{BLOCK_MAP}: HashMethod {block_map.get('HashMethod')}, not SHA-256"]
    faults = []
    mapped = {}
    for element in block_map.findall(BLOCK_MAP_NS + "File"):
        mapped[element.get("Name", "").replace("\\", "/")] = element
    for name in parts:
        if name in (BLOCK_MAP, CONTENT_TYPES, SIGNATURE):
            continue
        if name not in mapped:
            faults.append(f"{name}: a part that the block map does not list")
    for name, element in mapped.items():
        if name not in parts:
            faults.append(f"{element.get('Name')}: in the block map, but not in the package")
            continue
        faults += check_file(package, parts[name], element)
    return faults


def check_content_types(package, parts):
    types = read_xml(package, parts, CONTENT_TYPES)
    defaults = {element.get("Extension", "").lower() for element in types.findall(TYPES_NS + "Default")}
    overrides = {element.get("PartName", "").lower() for element in types.findall(TYPES_NS + "Override")}
    faults = []
    for name in parts:
        if name == CONTENT_TYPES:
            continue
        extension = name.rpartition(".")[2].lower()
        if "/" + name.lower() not in overrides and extension not in defaults:
            faults.append(f"{name}: no content type in {CONTENT_TYPES}")
    return faults


def signer_certificate(signature):
    """The signer's certificate, as PEM: of the certificates the signature carries, the
    one that issued none of the others."""
    printed = subprocess.run(["openssl", "pkcs7", "-inform", "DER", "-print_certs"],
                             input=signature[len(SIGNATURE_TAG):], capture_output=True)
    if printed.returncode != 0:
        return None
    certificates = re.findall(rb"-----BEGIN CERTIFICATE-----.*?-----END CERTIFICATE-----\n", printed.stdout, re.S)
    names = []
    for certificate in certificates:
        text = certificate.decode()
        names.append((text, *(subprocess.run(["openssl", "x509", "-noout", option], input=text, capture_output=True,
                                             text=True).stdout.strip().partition("=")[2]
                              for option in ("-subject", "-issuer"))))
    issuers = {issuer for _, subject, issuer in names if issuer != subject}
    leaves = [text for text, subject, _ in names if subject not in issuers]
    return leaves[0] if len(leaves) == 1 else None


def check_signature(package, parts):
    names = list(parts)
    if not names or names[-1] != SIGNATURE:
        return [f"{SIGNATURE} is not the last part (the parts end with {names[-1] if names else 'nothing'})"]
    last = parts[SIGNATURE]
    if max(info.header_offset for info in parts.values()) != last.header_offset:
        return [f"{SIGNATURE} is listed last but not stored last"]
    signature = part_data(package, last)
    if not signature.startswith(SIGNATURE_TAG):
        return [f"{SIGNATURE} does not start with {SIGNATURE_TAG.decode()}"]
    certificate = signer_certificate(signature)
    if certificate is None:
        return [f"{SIGNATURE}: no one signer's certificate in the signature"]
    subject = signing.windows_subject(certificate)
    identity = read_xml(package, parts, MANIFEST).find(MANIFEST_NS + "Identity")
    publisher = identity.get("Publisher") if identity is not None else None
    if publisher != subject:
        return [f"{MANIFEST}: Publisher {publisher!r} is not the signer's subject {subject!r}"]
    return []


def check(path, ca_file=None):
    """Every fault of the package at PATH, as lines of text; none when it holds.
    CA_FILE holds the roots its signature must chain to (the system's without it)."""
    try:
        package = zipfile.ZipFile(path)
    except (OSError, zipfile.BadZipFile) as error:
        return [f"{path}: not a package: {error}"]
    with package:
        parts = {info.filename: info for info in package.infolist()}
        for needed in (MANIFEST, BLOCK_MAP, CONTENT_TYPES, SIGNATURE):
            if needed not in parts:
                return [f"{needed} is missing"]
        try:
            faults = (check_block_map(package, parts) + check_content_types(package, parts) +
                      check_signature(package, parts))
        except (zlib.error, ElementTree.ParseError) as error:
            return [f"a footprint part does not read: {error}"]
    failure = signing.verify_signature(path, ca_file)
    if failure:
        faults.append(f"the signature does not verify (osslsigncode verify"
                      f"{f' -CAfile {ca_file}' if ca_file else ''}): {failure}")
    return faults


def main():
    summary, _, rest = __doc__.partition("\n\n")
    parser = argparse.ArgumentParser(description=summary + "\n\n" + rest.partition("\n\n")[2],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("package", metavar="PACKAGE.msix", help="the signed package")
    parser.add_argument("--ca-file", metavar="PEM", help="the root certificates the signature must chain to "
                        "(test-signing.cer for a test release), instead of this machine's trusted roots")
    options = parser.parse_args()
    faults = check(options.package, options.ca_file)
    for fault in faults:
        print(f"{options.package}: {fault}")
    if faults:
        sys.exit(1)
    print(f"{options.package}: block map, content types, publisher and signature hold")


if __name__ == "__main__":
    main()
