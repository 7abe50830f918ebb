"""Builds the shell extension's two Windows Installer packages with wixl.

    python3 -m packaging.msi.build_msi OUT_DIR FILES_DIR X86_BUILD [--version X.Y.Z]

writes OUT_DIR/LVShellExt-VERSION-x64.msi (both DLLs and both lvmenu.exe, with the
Windows 11 package, for 64-bit Windows) and OUT_DIR/LVShellExt-VERSION-x86.msi (the
x86 DLL and lvmenu.exe, for 32-bit Windows) from LVShellExt.wxs, and prints their
paths. FILES_DIR holds the files to install as the installation folder holds them
(x64/LVShellExt.dll, x64/lvmenu.exe, x86/..., Lorvane.msix); packaging/release.py
lays it out with the signed files. The version is LVShellExt/Version.h's unless
--version names another.

Every registry row comes from the one place its fact lives:
- what DllRegisterServer writes for a DLL: the rows that the DLL's own registrar
  reads from the DLL's REGISTRY resources, with the replacements registering gives
  them and %MODULE% the installed DLL. server_rows.exe of X86_BUILD prints them for
  FILES_DIR's x86 DLL, run under Wine; a class that the DLL comes to serve is thereby
  registered by the packages as well;
- the shell entries: examples/LVShellExt-ShellEntries.reg.
Each DLL's component takes both sets, in that DLL's own view: what registering the DLL
by hand writes there, regsvr32 and the .reg file imported in the same view.
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass
from xml.sax.saxutils import quoteattr

from .. import product_version
from . import finish_msi

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
SHELL_ENTRIES = ROOT / "examples" / "LVShellExt-ShellEntries.reg"


class SourceError(Exception):
    """A source holds something that the package cannot express as it stands."""


# What stops the build, each with its reason: wixl and msibuild print theirs.
ERRORS = (SourceError, subprocess.CalledProcessError)


@dataclass
class Row:
    root: str  # a WiX registry root
    key: str  # formatted text, as the Registry table holds it
    name: str  # "" for the key's default value
    type: str  # a WiX value type
    value: str


# Windows Installer's formatted text gives [ and ] a meaning of their own.
def formatted(text):
    if "$(" in text or text.startswith("#"):
        raise SourceError(f"cannot be written as a registry row: {text!r}")
    return re.sub(r"[\[\]]", lambda bracket: "[\\" + bracket.group() + "]", text)


# HKMU is HKLM for the install per machine and HKCU for the install per user, so
# HKMU\Software\Classes is what HKCR stands for in either.
def classes_root(key):
    return "HKMU", "Software\\Classes\\" + key


# The registrar writes HKCR below HKCU\Software\Classes for a registration per user.
SCRIPT_ROOTS = {"HKCR": classes_root}
# The shell entries go where the install goes: the machine's, or the user's own.
REG_ROOTS = {"HKEY_CLASSES_ROOT": classes_root, "HKEY_LOCAL_MACHINE": lambda key: ("HKMU", key)}


# What server_rows.exe writes in place of the DLL's path, and what the row says there.
MODULE_MARK = "<ServerFile>"
MODULE_REFERENCE = "[#$(var.ServerFile)]"
ROW_TYPES = {"REG_SZ": "string", "REG_EXPAND_SZ": "expandable", "REG_DWORD": "integer"}


def with_module(text):
    return MODULE_REFERENCE.join(formatted(part) for part in text.split(MODULE_MARK))


def server_rows(x86_build, server):
    """The rows of every registry script of the DLL, for the DLL of the component
    that includes them (the preprocessor variable ServerFile)."""
    done = subprocess.run(
        [str(ROOT / "tools" / "wine-run.sh"), str(x86_build / "wine-template"), str(x86_build / "bin" / "server_rows.exe"),
         str(server), MODULE_MARK],
        capture_output=True,
    )
    if done.returncode != 0:
        raise SourceError(f"server_rows.exe failed: {done.stderr.decode('utf-8', 'replace').strip()}")
    rows = []
    for line in done.stdout.decode("utf-8").splitlines():
        root, key, name, kind, value = line.split("\t")
        if root != "HKCR" or kind not in ROW_TYPES:
            raise SourceError(f"server_rows.exe: not a row: {line!r}")
        place_root, full_key = SCRIPT_ROOTS[root](with_module(key))
        rows.append(Row(place_root, full_key, with_module(name), ROW_TYPES[kind], with_module(value)))
    if not rows:
        raise SourceError("server_rows.exe read no registry rows from the DLL")
    return rows


def reg_string(quoted, where):
    if not (len(quoted) >= 2 and quoted[0] == quoted[-1] == '"'):
        raise SourceError(f"{where}: not a quoted string: {quoted}")
    return re.sub(r"\\(.)", r"\1", quoted[1:-1])


def shell_entry_rows(path):
    """The rows of a .reg file that only adds keys and string or DWORD values."""
    rows = []
    place = key = None
    for number, line in enumerate(path.read_text(encoding="ascii").splitlines(), 1):
        where = f"{path.name}:{number}"
        line = line.strip()
        if not line or line.startswith(";") or line == "Windows Registry Editor Version 5.00":
            continue
        if line.startswith("["):
            root, _, key = line.strip("[]").partition("\\")
            if root not in REG_ROOTS:
                raise SourceError(f"{where}: root {root} not handled")
            place = REG_ROOTS[root]
            continue
        if place is None:
            raise SourceError(f"{where}: a value before any key")
        name, _, data = line.partition("=")
        name = "" if name == "@" else formatted(reg_string(name, where))
        if data.startswith("dword:"):
            typed = "integer", str(int(data[len("dword:"):], 16))
        else:
            typed = "string", formatted(reg_string(data, where))
        root, full_key = place(formatted(key))
        rows.append(Row(root, full_key, name, *typed))
    return rows


def wix_include(rows, origin):
    lines = [
        '<?xml version="1.0" encoding="utf-8"?>',
        f"<!-- Generated by packaging/msi/build_msi.py from {origin}. -->",
        "<Include>",
    ]
    for row in rows:
        name = f" Name={quoteattr(row.name)}" if row.name else ""
        lines.append(
            f"  <RegistryValue Root={quoteattr(row.root)} Key={quoteattr(row.key)}{name}"
            f" Type={quoteattr(row.type)} Value={quoteattr(row.value)}/>"
        )
    lines.append("</Include>")
    return "\n".join(lines) + "\n"


ARCHES = ("x64", "x86")
WIX = "{http://schemas.microsoft.com/wix/2006/wi}"

# The folder of lvmenu's log where lvmenu runs as the system (LVShellExt.wxs): the
# system and administrators alone may change it, users may read it. Its access list is
# protected, so that it inherits nothing from [CommonAppDataFolder], where users may
# create files and folders; and the folder is the system's own, so that one a user made
# there beforehand is no longer theirs to open up again.
LOG_FOLDER = "PackageLogFolder"
LOG_FOLDER_SDDL = "O:SYG:SYD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FRFX;;;BU)"
MACHINE_ONLY = "NOT PERUSERINSTALL"
LOCK_TABLE = ("CREATE TABLE `MsiLockPermissionsEx` (`MsiLockPermissionsEx` CHAR(72) NOT NULL, "
              "`LockObject` CHAR(72) NOT NULL, `Table` CHAR(32) NOT NULL, `SDDLText` CHAR(0) NOT NULL, "
              "`Condition` CHAR(255) PRIMARY KEY `MsiLockPermissionsEx`)")
# Custom action type bits: run from the script, and only when the script is rolled back.
IN_SCRIPT = 0x400
ROLLBACK = 0x100


def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def package_source():
    return ElementTree.parse(HERE / "LVShellExt.wxs").getroot()


def rows_of(package, table):
    """The rows of a table as msiinfo exports it, each a list of its fields."""
    done = subprocess.run(["msiinfo", "export", str(package), table], capture_output=True, text=True, check=True)
    return [line.split("\t") for line in done.stdout.replace("\r", "").splitlines()[3:]]


def mend_tables(package):
    """Writes into the package what its source says and wixl 0.101 does not write."""
    source = package_source()
    # The root HKMU, which wixl writes as 4; Windows Installer's number for it is -1.
    queries = ["UPDATE `Registry` SET `Root` = -1 WHERE `Root` = 4"]
    # Execute="rollback", which wixl leaves out of the custom action's type.
    rollback = {action.get("Id") for action in source.iter(WIX + "CustomAction")
                if action.get("Execute") == "rollback"}
    for action, kind, *_ in rows_of(package, "CustomAction"):
        if action in rollback:
            queries.append(f"UPDATE `CustomAction` SET `Type` = {int(kind) | IN_SCRIPT | ROLLBACK} "
                           f"WHERE `Action` = {sql_text(action)}")
    # What is below [CommonAppDataFolder], the log folder, belongs to the install per
    # machine alone (wixl takes no Condition in a Component), with its access list.
    machine_data = [component.get("Id") for folder in source.iter(WIX + "Directory")
                    if folder.get("Id") == "CommonAppDataFolder" for component in folder.iter(WIX + "Component")]
    installed = {row[0] for row in rows_of(package, "Component")}
    for component in machine_data:
        if component in installed:
            queries.append(f"UPDATE `Component` SET `Condition` = {sql_text(MACHINE_ONLY)} "
                           f"WHERE `Component` = {sql_text(component)}")
    if LOG_FOLDER in installed:
        queries += [LOCK_TABLE,
                    "INSERT INTO `MsiLockPermissionsEx` (`MsiLockPermissionsEx`, `LockObject`, `Table`, `SDDLText`, "
                    f"`Condition`) VALUES ({sql_text(LOG_FOLDER)}, {sql_text(LOG_FOLDER)}, 'CreateFolder', "
                    f"{sql_text(LOG_FOLDER_SDDL)}, {sql_text(MACHINE_ONLY)})"]
    command = ["msibuild", str(package)]
    for query in queries:
        command += ["-q", query]
    subprocess.run(command, check=True)


def build(out_dir, files_dir, x86_build, version):
    version = version or product_version.read_version()
    names = product_version.read_names()
    defines = {"Version": version, **{name: names[name] for name in ("Manufacturer", "Product", "Title")}}
    includes = {
        "ServerRows.wxi": wix_include(server_rows(x86_build, files_dir / "x86" / "LVShellExt.dll"),
                                      "the DLL's registry scripts, as its registrar reads them"),
        "ShellEntries.wxi": wix_include(shell_entry_rows(SHELL_ENTRIES), SHELL_ENTRIES.name),
    }
    # Everything the packages are built from, of which their ProductCode is derived.
    sources = {"LVShellExt.wxs": (HERE / "LVShellExt.wxs").read_bytes(),
               **{name: text.encode() for name, text in includes.items()},
               **{path.relative_to(files_dir).as_posix(): path.read_bytes()
                  for path in sorted(files_dir.rglob("*")) if path.is_file()}}
    out_dir = pathlib.Path(out_dir).resolve()
    out_dir.mkdir(parents=True, exist_ok=True)
    built = []
    for arch in ARCHES:
        out = out_dir / f"LVShellExt-{version}-{arch}.msi"
        with tempfile.TemporaryDirectory() as work:
            for name, text in includes.items():
                (pathlib.Path(work) / name).write_text(text)
            command = ["wixl", "-a", arch, "-I", work, "-o", str(out), "-D", f"Arch={arch}",
                       "-D", f"ProductCode={finish_msi.product_code(version, arch, sources)}"]
            for name, value in defines.items():
                command += ["-D", f"{name}={value}"]
            # wixl takes each File's Source relative to the folder it runs in.
            subprocess.run(command + [str(HERE / "LVShellExt.wxs")], cwd=files_dir, check=True)
        mend_tables(out)
        built.append(out)
    return built


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("files_dir", help="the files to install, as the installation folder holds them")
    parser.add_argument("x86_build", help="the x86 build, whose server_rows.exe reads the registry rows")
    parser.add_argument("--version", help="another version than Version.h's, as X.Y.Z")
    options = parser.parse_args()
    if not pathlib.Path(options.files_dir).is_dir():
        parser.error(f"{options.files_dir} does not exist: packaging/release.py lays it out")
    try:
        for package in build(options.out_dir, pathlib.Path(options.files_dir).resolve(),
                             pathlib.Path(options.x86_build).resolve(), options.version):
            print(package)
    except (*ERRORS, product_version.VersionError) as error:
        sys.exit(f"build_msi: {error}")


if __name__ == "__main__":
    main()
