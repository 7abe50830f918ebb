"""The release's bill of materials, in CycloneDX 1.6 JSON: the installer packages as
its primary components with the files each installs inside them (containment), the
Windows 11 package, and for every program the Debian packages whose libraries the
linker put into it, read from its link map and dpkg."""
import datetime
import hashlib
import json
import os
import pathlib
import re
import subprocess
import urllib.parse
import uuid

from . import checksums, pe_version, product_version, publisher, reproducible

SPEC_VERSION = "1.6"
PROPERTY_PREFIX = "lvshellext:"
# The tools that put the packages together and signed them, by their Debian packages.
TOOLS = ("wixl", "msitools", "osslsigncode")
# Where the link map lists what it took from archives, and the objects it loaded.
INCLUDED_MEMBER = re.compile(r"^(/\S+\.a)\(")
LOADED_OBJECT = re.compile(r"^LOAD (/\S+\.o)$")
SECTION_AFTER_MEMBERS = ("Discarded input sections", "Memory Configuration")


class BomError(Exception):
    """What a program links cannot be told: no link map, or a file of no Debian package."""


def linked_files(link_map):
    """The files from outside the build that the linker put into a program: the archives
    it took members from and the objects it loaded (startup code)."""
    path = pathlib.Path(link_map)
    if not path.is_file():
        raise BomError(f"{path} is missing: the release reads what a program links from the map its build writes")
    found, members = set(), True
    for line in path.read_text(errors="replace").splitlines():
        if line.startswith(SECTION_AFTER_MEMBERS):
            members = False
        match = (INCLUDED_MEMBER if members else LOADED_OBJECT).match(line)
        if match:
            found.add(os.path.normpath(match.group(1)))
    return sorted(found)


def dpkg_query(*arguments):
    done = subprocess.run(["dpkg-query", *arguments], capture_output=True, text=True)
    return done.stdout if done.returncode == 0 else None


def installed_package(name):
    """The version and architecture of the installed Debian package NAME, or None."""
    found = dpkg_query("-W", "-f", "${Version}\t${Architecture}", name)
    return tuple(found.split("\t")) if found else None


def debian_package(path):
    """The Debian package that installed PATH: (name, version, architecture)."""
    for candidate in dict.fromkeys((path, os.path.realpath(path))):
        owner = dpkg_query("-S", candidate)
        if owner:
            name = owner.split(":", 1)[0].split(",")[0].strip()
            return (name, *installed_package(name))
    raise BomError(f"{path}, which the linker put into a program, belongs to no Debian package")


def distribution():
    """The Debian release, as a package URL's distro qualifier names it (bookworm)."""
    text = pathlib.Path("/etc/os-release").read_text()
    found = re.search(r"^VERSION_CODENAME=\"?([^\"\n]+)", text, re.M)
    return found.group(1) if found else "unknown"


def deb_purl(name, version, architecture):
    quote = lambda text: urllib.parse.quote(text, safe="")  # noqa: E731
    return f"pkg:deb/debian/{quote(name)}@{quote(version)}?arch={architecture}&distro={distribution()}"


def deb_component(name, version, architecture, kind="library", description=None):
    purl = deb_purl(name, version, architecture)
    component = {"type": kind, "bom-ref": purl, "supplier": {"name": "Debian"}, "name": name,
                 "version": version, "purl": purl}
    if description:
        component["description"] = description
    return component


def hashes(path):
    return [{"alg": "SHA-256", "content": checksums.sha256(path)}]


def properties(**values):
    return [{"name": PROPERTY_PREFIX + name, "value": value} for name, value in values.items()]


def file_component(ref, installed, path, names):
    """A file an installer package holds, with its version where it has one."""
    info = pe_version.read(path) if path.read_bytes()[:2] == b"MZ" else None
    kind = "library" if installed.lower().endswith(".dll") else "application"
    component = {"type": kind, "bom-ref": ref, "publisher": names["Manufacturer"], "name": path.name}
    if info:
        component["version"] = info.file_version
        if info.strings.get("FileDescription"):
            component["description"] = info.strings["FileDescription"]
    component["hashes"] = hashes(path)
    component["properties"] = properties(installedAs=installed.replace("/", "\\"))
    return component


def write_bom(out, version, packages, standalone, linked):
    """Writes the bill of materials to OUT.
    PACKAGES: [(installer package, {installed name: its file})] for each signed MSI;
    STANDALONE: further files of the release (the Windows 11 package);
    LINKED: {installed name of a program: its link map}."""
    names = product_version.read_names()
    epoch = reproducible.source_date_epoch()
    maker = {"name": names["Manufacturer"], "url": [publisher.ABOUT_URL]}
    components, dependencies, debs, programs = [], [], {}, []
    for package, contents in packages:
        contained = []
        for installed, path in sorted(contents.items()):
            ref = f"{package.name}/{installed}"
            contained.append(file_component(ref, installed, path, names))
            if installed in linked:
                programs.append(ref)
                linked_packages = {}
                for library in linked_files(linked[installed]):
                    linked_packages.setdefault(debian_package(library), []).append(os.path.basename(library))
                for deb, libraries in linked_packages.items():
                    debs.setdefault(deb, set()).update(libraries)
                dependencies.append({"ref": ref, "dependsOn": sorted(deb_purl(*deb) for deb in linked_packages)})
        components.append({
            "type": "application", "bom-ref": package.name, "supplier": maker, "publisher": names["Manufacturer"],
            "name": package.name, "version": version,
            "description": f"Windows Installer package of the {names['Title']}",
            "hashes": hashes(package), "components": contained,
        })
    for path in standalone:
        components.append({"type": "application", "bom-ref": path.name, "supplier": maker,
                           "publisher": names["Manufacturer"], "name": path.name, "version": version,
                           "description": "Windows 11 sparse package of the first-level menu entry",
                           "hashes": hashes(path)})
    for deb, libraries in sorted(debs.items()):
        components.append(deb_component(*deb, description="linked statically: " + ", ".join(sorted(libraries))))
        dependencies.append({"ref": deb_purl(*deb), "dependsOn": []})
    tools = []
    for name in TOOLS:
        found = installed_package(name)
        if found:
            tools.append(deb_component(name, *found, kind="application"))
    bom = {
        "bomFormat": "CycloneDX",
        "specVersion": SPEC_VERSION,
        "version": 1,
        "metadata": {
            "timestamp": datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
            "tools": {"components": tools},
            "component": {
                "type": "application", "bom-ref": "release", "supplier": maker, "publisher": names["Manufacturer"],
                "name": names["Title"], "version": version, "description": publisher.DESCRIPTION,
                "licenses": [{"license": {"name": publisher.LICENSE, "url": publisher.LICENSE_URL}}],
                "copyright": names["Copyright"],
            },
            "manufacturer": maker,
        },
        "components": components,
        "dependencies": dependencies,
        "compositions": [
            {"aggregate": "complete", "assemblies": [package.name for package, _ in packages]},
            {"aggregate": "complete", "dependencies": programs},
        ],
    }
    # The same release gives the same serial number; another gives another.
    text = json.dumps(bom, indent=2)
    serial = uuid.uuid5(uuid.NAMESPACE_URL, "urn:sha256:" + hashlib.sha256(text.encode()).hexdigest())
    bom = {"bomFormat": bom.pop("bomFormat"), "specVersion": bom.pop("specVersion"),
           "serialNumber": f"urn:uuid:{serial}", **bom}
    pathlib.Path(out).write_text(json.dumps(bom, indent=2) + "\n")
