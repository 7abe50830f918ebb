"""Completes an installer package that wixl built, before it is signed
(packaging/release.py runs it on each):
- the File table gets the version and language of each PE file from its VERSIONINFO
  (Windows Installer compares them to decide what to replace), and such files leave
  the MsiFileHash table, which is for unversioned files alone;
- Add or Remove Programs gets the menu's icon, the publisher's links and contact
  (packaging/publisher.py);
- the summary information gets a real title, subject and comments, and the release's
  time (SOURCE_DATE_EPOCH) as its creation and save times;
- the PackageCode, which wixl makes at random, is derived from the version and the
  SHA-256 of the finished package with a PackageCode of zero: the same contents give
  the same code, and any change in them another, so that Windows Installer never
  takes two different packages for one.
The ProductCode comes from product_code(), which build_msi.py gives wixl: in the same
way, a package built from other sources gets another one, and so another build of the
same version still upgrades the installed one as a major upgrade.
"""
import datetime
import hashlib
import pathlib
import subprocess
import tempfile
import uuid

from .. import pe_version, product_version, publisher, reproducible

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
ICON = ROOT / "LVShellExt" / "menu.ico"

ICON_NAME = "LVShellExt.ico"
INSTALL_FOLDER = "INSTALLFOLDER"
ZERO_CODE = "{00000000-0000-0000-0000-000000000000}"
# The namespace of the codes derived here.
CODE_NAMESPACE = uuid.UUID("2ef9e53f-45fb-4810-be2f-c9ceee4cf094")
# Summary information properties, by their ids.
TITLE, SUBJECT, COMMENTS, TEMPLATE, REVISION, CREATED, SAVED = 2, 3, 6, 7, 9, 12, 13
# The platform the Template property names, as the packages name it.
PLATFORMS = {"x64": "x64", "Intel": "x86"}


class FinishError(Exception):
    """The package is not as wixl builds it from LVShellExt.wxs, or msibuild failed."""


def exported(package, name):
    """The lines of a table as msiinfo exports it: three header lines, then its rows."""
    done = subprocess.run(["msiinfo", "export", str(package), name], capture_output=True, text=True)
    if done.returncode != 0:
        raise FinishError(f"msiinfo cannot export {name} of {package}: {done.stderr.strip()}")
    return done.stdout.replace("\r", "").splitlines()


def table(package, name):
    """The rows of a table as msiinfo exports it, below its three header lines."""
    return [line.split("\t") for line in exported(package, name)[3:]]


def msibuild(package, *arguments, cwd=None):
    done = subprocess.run(["msibuild", str(package), *arguments], capture_output=True, text=True, cwd=cwd)
    if done.returncode != 0:
        raise FinishError(f"msibuild {' '.join(arguments)} failed on {package}: {done.stderr.strip()}")


def quoted(value):
    return "'" + value.replace("'", "''") + "'"


def long_name(name):
    """The long half of a "SHORT~1|Long name" column."""
    return name.rpartition("|")[2]


def installed_files(package, files_dir):
    """{File key: its file below FILES_DIR}, through each file's component and folder."""
    folders = {row[0]: (row[1], long_name(row[2])) for row in table(package, "Directory")}
    component_folders = {row[0]: row[2] for row in table(package, "Component")}
    files = {}
    for key, component, name, *_ in table(package, "File"):
        parts = [long_name(name)]
        folder = component_folders[component]
        while folder != INSTALL_FOLDER:
            if folder not in folders or not folders[folder][0]:
                raise FinishError(f"{package}: {key} is not installed below {INSTALL_FOLDER}")
            parent, folder_name = folders[folder]
            parts.insert(0, folder_name)
            folder = parent
        files[key] = pathlib.Path(files_dir, *parts)
    return files


def file_versions(package, files_dir):
    """Queries giving each PE file its version and language, and no hash row."""
    queries = []
    for key, path in installed_files(package, files_dir).items():
        if not path.is_file():
            raise FinishError(f"{package}: {key} is installed from {path}, which is missing")
        if path.read_bytes()[:2] != b"MZ":
            continue
        info = pe_version.read(path)
        if info is None:
            raise FinishError(f"{path} has no VERSIONINFO: Windows Installer would compare it by its hash alone")
        queries += ["-q", f"UPDATE `File` SET `Version` = {quoted(info.file_version)}, "
                          f"`Language` = {quoted(str(info.language))} WHERE `File` = {quoted(key)}",
                    "-q", f"DELETE FROM `MsiFileHash` WHERE `File_` = {quoted(key)}"]
    return queries


def add_remove_programs(package, work):
    """The icon and the links of Add or Remove Programs."""
    properties = {"ARPPRODUCTICON": ICON_NAME, "ARPHELPLINK": publisher.SUPPORT_URL,
                  "ARPURLINFOABOUT": publisher.ABOUT_URL, "ARPCONTACT": publisher.CONTACT}
    present = {row[0] for row in table(package, "Property")}
    if present & properties.keys():
        raise FinishError(f"{package} sets {', '.join(sorted(present & properties.keys()))} already")
    queries = []
    for name, value in properties.items():
        queries += ["-q", f"INSERT INTO `Property` (`Property`, `Value`) VALUES ({quoted(name)}, {quoted(value)})"]
    msibuild(package, *queries)
    # A binary column is imported from a file below a folder named after the table.
    (work / "Icon").mkdir()
    (work / "Icon" / ICON_NAME).write_bytes(ICON.read_bytes())
    (work / "Icon.idt").write_text(f"Name\tData\r\ns72\tv0\r\nIcon\tName\r\n{ICON_NAME}\t{ICON_NAME}\r\n")
    msibuild(package, "-i", "Icon.idt", cwd=work)


def summary(package):
    """The summary information: the three header lines, and {id: text}."""
    lines = exported(package, "_SummaryInformation")
    return lines[:3], {int(key): value for key, value in (line.split("\t", 1) for line in lines[3:])}


def package_arch(package):
    """x64 or x86, as the summary information's platform says."""
    platform = summary(package)[1][TEMPLATE].partition(";")[0]
    if platform not in PLATFORMS:
        raise FinishError(f"{package}: a package for {platform!r}, not one of {', '.join(PLATFORMS)}")
    return PLATFORMS[platform]


def set_summary(package, work, values):
    """Replaces the summary information properties VALUES ({id: text}) and keeps the rest."""
    header, rows = summary(package)
    rows.update(values)
    text = "\r\n".join(header + [f"{key}\t{value}" for key, value in sorted(rows.items())])
    (work / "_SummaryInformation.idt").write_text(text + "\r\n")
    msibuild(package, "-i", "_SummaryInformation.idt", cwd=work)


def derived_code(kind, version, arch, digest):
    return "{" + str(uuid.uuid5(CODE_NAMESPACE, f"{kind} {version} {arch} {digest}")).upper() + "}"


def product_code(version, arch, sources):
    """The ProductCode of the package for ARCH built from SOURCES ({name: bytes})."""
    digest = hashlib.sha256()
    for name, data in sorted(sources.items()):
        digest.update(f"{name}\0{len(data)}\0".encode() + data)
    return derived_code("ProductCode", version, arch, digest.hexdigest())


def finish(package, files_dir):
    """Completes PACKAGE, whose files FILES_DIR holds as the installation folder
    (INSTALLFOLDER) holds them."""
    package = pathlib.Path(package)
    properties = {row[0]: row[1] for row in table(package, "Property")}
    version = properties["ProductVersion"]
    arch = package_arch(package)
    names = product_version.read_names()
    # Written as UTC, which release.py makes the local time of msibuild.
    saved = datetime.datetime.fromtimestamp(reproducible.source_date_epoch(), datetime.timezone.utc)
    saved = f"{saved:%Y/%m/%d %H:%M:%S}"
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        msibuild(package, *file_versions(package, files_dir))
        add_remove_programs(package, work)
        set_summary(package, work, {
            TITLE: f"{names['Title']} {version} for {publisher.WINDOWS[arch]}",
            SUBJECT: names["Title"],
            COMMENTS: f"Installs the {names['Title']} {publisher.PACKAGE_CONTENTS[arch]}.",
            CREATED: saved,
            SAVED: saved,
            # wixl's random code lives in the summary information alone, which is written anew.
            REVISION: ZERO_CODE,
        })
        digest = hashlib.sha256(package.read_bytes()).hexdigest()
        set_summary(package, work, {REVISION: derived_code("PackageCode", version, arch, digest)})
