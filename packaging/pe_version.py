"""The VERSIONINFO resource of a PE file, read as Windows reads it: the fixed file
version, the language of the first translation and the strings of its table."""
import pathlib
import struct
from dataclasses import dataclass, field

RT_VERSION = 16
RESOURCE_DIRECTORY = 2  # index of the resource table among the data directories
FIXED_SIGNATURE = 0xFEEF04BD


class PeError(Exception):
    """Not a PE file, or one whose resources cannot be read."""


@dataclass
class VersionInfo:
    file_version: str  # "2.1.0.0", from the fixed part
    language: int  # 1033
    strings: dict = field(default_factory=dict)  # CompanyName and the rest


def _sections(data, header):
    count = struct.unpack_from("<H", data, header + 6)[0]
    optional_size = struct.unpack_from("<H", data, header + 20)[0]
    first = header + 24 + optional_size
    return [struct.unpack_from("<IIII", data, first + 40 * index + 8) for index in range(count)]


def _file_offset(sections, rva):
    for virtual_size, address, raw_size, raw_offset in sections:
        if address <= rva < address + max(virtual_size, raw_size):
            return rva - address + raw_offset
    raise PeError(f"RVA 0x{rva:x} is in no section")


def _first_entry(data, directory, base):
    """The first entry of a resource directory: (is a directory, its offset below BASE)."""
    named, numbered = struct.unpack_from("<HH", data, directory + 12)
    if named + numbered == 0:
        raise PeError("an empty resource directory")
    target = struct.unpack_from("<I", data, directory + 16 + 4)[0]
    return bool(target & 0x80000000), base + (target & 0x7FFFFFFF)


def _version_resource(data):
    if data[:2] != b"MZ":
        raise PeError("no MZ header")
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header : header + 4] != b"PE\0\0":
        raise PeError("no PE header")
    optional = header + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rva, size = struct.unpack_from("<II", data, directories + 8 * RESOURCE_DIRECTORY)
    if not size:
        return None
    sections = _sections(data, header)
    base = _file_offset(sections, rva)
    named, numbered = struct.unpack_from("<HH", data, base + 12)
    for index in range(named, named + numbered):
        kind, target = struct.unpack_from("<II", data, base + 16 + 8 * index)
        if kind == RT_VERSION:
            # Type, then name, then language: the first of each.
            directory = base + (target & 0x7FFFFFFF)
            is_directory, directory = _first_entry(data, directory, base)
            if is_directory:
                is_directory, directory = _first_entry(data, directory, base)
            if is_directory:
                raise PeError("the version resource nests deeper than type, name and language")
            data_rva, data_size = struct.unpack_from("<II", data, directory)
            start = _file_offset(sections, data_rva)
            return data[start : start + data_size]
    return None


def _blocks(data, start, end):
    """The blocks of one level of a version resource: (key, value bytes, text?, children span)."""
    while start + 6 <= end:
        length, value_length, is_text = struct.unpack_from("<HHH", data, start)
        if length == 0:
            break
        key_end = start + 6
        while data[key_end : key_end + 2] != b"\0\0":
            key_end += 2
        key = data[start + 6 : key_end].decode("utf-16-le")
        value_start = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if is_text else value_length
        value = data[value_start : value_start + value_size]
        children = (value_start + value_size + 3) & ~3
        yield key, value, bool(is_text), (children, start + length)
        start = (start + length + 3) & ~3


def read(path):
    """The file's VersionInfo, or None when it has no VERSIONINFO."""
    data = pathlib.Path(path).read_bytes()
    try:
        resource = _version_resource(data)
    except struct.error as error:
        raise PeError(f"{path}: truncated: {error}") from None
    if resource is None:
        return None
    root = next(_blocks(resource, 0, len(resource)), None)
    if root is None:
        raise PeError(f"{path}: an empty version resource")
    key, fixed, _, children = root
    if key != "VS_VERSION_INFO" or len(fixed) < 52 or struct.unpack_from("<I", fixed)[0] != FIXED_SIGNATURE:
        raise PeError(f"{path}: the version resource has no fixed file information")
    file_ms, file_ls = struct.unpack_from("<II", fixed, 8)
    info = VersionInfo(f"{file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}.{file_ls & 0xFFFF}", 0)
    for block, _, _, (inner, inner_end) in _blocks(resource, *children):
        for table, value, _, (strings, strings_end) in _blocks(resource, inner, inner_end):
            if block == "VarFileInfo" and table == "Translation" and len(value) >= 4 and not info.language:
                info.language = struct.unpack_from("<H", value)[0]
            elif block == "StringFileInfo" and not info.strings:
                for name, text, _, _ in _blocks(resource, strings, strings_end):
                    info.strings[name] = text.decode("utf-16-le").rstrip("\0")
    return info
