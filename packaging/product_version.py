"""The product's version and names as LVShellExt/Version.h gives them, for every package."""
import pathlib
import re

VERSION_HEADER = pathlib.Path(__file__).resolve().parents[1] / "LVShellExt" / "Version.h"
PARTS = ("MAJOR", "MINOR", "PATCH")


class VersionError(Exception):
    """Version.h does not give a version that every package can carry."""


def read_version(header=VERSION_HEADER):
    """"X.Y.Z" from the header's three defines, each a number a package can hold."""
    text = pathlib.Path(header).read_text()
    numbers = []
    for part in PARTS:
        found = re.search(rf"^#define LV_VERSION_{part}[ \t]+(\S.*?)\s*$", text, re.M)
        if not found:
            raise VersionError(f"{header}: no LV_VERSION_{part}")
        value = found.group(1)
        # Windows Installer's ProductVersion allows 255.255.65535; the package's
        # Version takes 65535 in each part, VERSIONINFO as much.
        limit = 65535 if part == "PATCH" else 255
        if not re.fullmatch(r"\d+", value) or int(value) > limit:
            raise VersionError(f"{header}: LV_VERSION_{part} is {value!r}, not a number from 0 to {limit}")
        numbers.append(str(int(value)))
    return ".".join(numbers)


def four_part(version):
    """The form of VERSIONINFO and of the package manifest: "2.1.0" as "2.1.0.0"."""
    return version + ".0"


# The names Version.h defines, by the name each package gives them.
NAMES = {"Manufacturer": "LV_COMPANY_NAME", "Product": "LV_PRODUCT_NAME", "Title": "LV_TITLE",
         "Copyright": "LV_COPYRIGHT"}


def read_names(header=VERSION_HEADER):
    """The maker's and the products' names and the notice: {"Manufacturer": "Kestrane
    Software", "Product": "Lorvane", "Title": "Lorvane Dynamic Shell Menu", "Copyright": ...}."""
    text = pathlib.Path(header).read_text()
    names = {}
    for name, define in NAMES.items():
        found = re.search(rf'^#define {define}[ \t]+"([^"\\]*)"\s*$', text, re.M)
        if not found:
            raise VersionError(f"{header}: no {define} as one plain string")
        names[name] = found.group(1)
    return names
