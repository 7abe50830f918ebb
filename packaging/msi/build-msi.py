#!/usr/bin/env python3
"""Builds the shell extension's two Windows Installer packages with wixl.

    build-msi.py OUT_DIR FILES_DIR [--version X.Y.Z]

writes OUT_DIR/LVShellExt-VERSION-x64.msi (both DLLs and both lvmenu.exe, with the
Windows 11 package, for 64-bit Windows) and OUT_DIR/LVShellExt-VERSION-x86.msi (the
x86 DLL and lvmenu.exe, for 32-bit Windows) from LVShellExt.wxs, and prints their
paths. FILES_DIR holds the files to install as the installation folder holds them
(x64/LVShellExt.dll, x64/lvmenu.exe, x86/..., Lorvane.msix); packaging/release.py
lays it out with the signed files. The version is LVShellExt/Version.h's unless
--version names another.

Every registry row comes from the one place its fact lives:
- what DllRegisterServer writes for a DLL: the registry scripts that LVShellExt.rc
  lists as REGISTRY resources, with %APPID% taken from Guids.h and %MODULE% the
  installed DLL. A class that the DLL comes to serve, with its script in the .rc,
  is thereby registered by the packages as well;
- the shell entries: examples/LVShellExt-ShellEntries.reg.
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from xml.sax.saxutils import quoteattr

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
SERVER = ROOT / "LVShellExt"
SHELL_ENTRIES = ROOT / "examples" / "LVShellExt-ShellEntries.reg"
sys.path.insert(0, str(HERE.parent))
import product_version  # noqa: E402


class SourceError(Exception):
    """A source holds something that the package cannot express as it stands."""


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
SCRIPT_TYPES = {"s": "string", "e": "expandable", "d": "integer"}


def version_string(rc_text, name):
    found = re.search(rf'VALUE "{name}", "([^"]*)"', rc_text)
    if not found:
        raise SourceError(f"LVShellExt.rc: no {name} in VERSIONINFO")
    return found.group(1)


def app_id():
    found = re.search(r'kAppIdString\[\] = L"(\{[0-9A-F-]+\})"', (SERVER / "Guids.h").read_text())
    if not found:
        raise SourceError("Guids.h: kAppIdString not found")
    return found.group(1)


def script_tokens(text):
    """The words of a registry script: a quoted string (with '' for an apostrophe) is
    one token, blanks inside included; anything else is split at white space."""
    for token in re.finditer(r"'((?:[^']|'')*)'|[^\s']+", text):
        if token.group(1) is not None:
            yield "text", token.group(1).replace("''", "'")
        else:
            yield "word", token.group()


class ScriptReader:
    """Reads a registry script of the DLL's registrar into the rows that registering
    writes. NoRemove and ForceRemove keys become plain rows: the uninstall removes
    what the install wrote and then the keys left empty, as unregistering does."""

    def __init__(self, path, replacements):
        self.path = path
        self.replacements = replacements
        self.tokens = list(script_tokens(path.read_text()))
        self.rows = []

    def fail(self, message):
        raise SourceError(f"{self.path.name}: {message}")

    def next(self):
        if not self.tokens:
            self.fail("ends inside a block")
        return self.tokens.pop(0)

    def peek(self):
        return self.tokens[0][1] if self.tokens else None

    def expect(self, word):
        if self.next()[1] != word:
            self.fail(f"{word} expected")

    def text(self, token):
        """Literal text as formatted text, with the replacements put in."""
        parts = re.split(r"%(\w*)%", token[1])
        out = formatted(parts[0])
        for name, literal in zip(parts[1::2], parts[2::2]):
            if name == "":
                out += "%"
            elif name in self.replacements:
                out += self.replacements[name]
            else:
                self.fail(f"unknown replacement %{name}%")
            out += formatted(literal)
        return out

    def value(self):
        kind = self.next()[1]
        if kind not in SCRIPT_TYPES:
            self.fail(f"value type {kind} not handled")
        data = self.next()
        if kind == "d" and (data[0] != "word" or not re.fullmatch(r"\d+|0x[0-9A-Fa-f]+", data[1])):
            self.fail(f"not a number: {data[1]}")
        return SCRIPT_TYPES[kind], str(int(data[1], 0)) if kind == "d" else self.text(data)

    def add(self, place, key, name, typed):
        root, full_key = place(key)
        self.rows.append(Row(root, full_key, name, *typed))

    def block(self, place, key):
        while self.peek() != "}":
            token = self.next()
            if token[1] == "val":
                name = self.text(self.next())
                self.expect("=")
                self.add(place, key, name, self.value())
                continue
            mark = None
            if token[1] in ("NoRemove", "ForceRemove", "Delete"):
                mark, token = token[1], self.next()
            if mark == "Delete":
                self.fail("a Delete key has no counterpart in a package")
            subkey = key + "\\" + self.text(token) if key else self.text(token)
            if self.peek() == "=":
                if mark == "NoRemove":
                    self.fail(f"the NoRemove key {subkey} holds a value that the uninstall would remove")
                self.next()
                self.add(place, subkey, "", self.value())
            if self.peek() == "{":
                self.next()
                self.block(place, subkey)
        self.next()

    def read(self):
        while self.tokens:
            root = self.next()[1]
            if root not in SCRIPT_ROOTS:
                self.fail(f"root {root} not handled")
            self.expect("{")
            self.block(SCRIPT_ROOTS[root], "")
        return self.rows


def server_rows(rc_text):
    """The rows of every registry script of the DLL, for the DLL of the component
    that includes them (the preprocessor variable ServerFile)."""
    replacements = {"MODULE": "[#$(var.ServerFile)]", "APPID": formatted(app_id())}
    scripts = re.findall(r'^\s*\w+\s+REGISTRY\s+"([^"]+)"', rc_text, re.M)
    if not scripts:
        raise SourceError("LVShellExt.rc lists no registry scripts")
    return [row for script in scripts for row in ScriptReader(SERVER / script, replacements).read()]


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
        f"<!-- Generated by packaging/msi/build-msi.py from {origin}. -->",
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


def build(out_dir, files_dir, version):
    rc_text = (SERVER / "LVShellExt.rc").read_text()
    version = version or product_version.read_version()
    defines = {
        "Version": version,
        "Manufacturer": version_string(rc_text, "CompanyName"),
        "Product": version_string(rc_text, "ProductName"),
        "Title": version_string(rc_text, "FileDescription"),
    }
    includes = {
        "ServerRows.wxi": wix_include(server_rows(rc_text), "the registry scripts of LVShellExt.rc"),
        "ShellEntries.wxi": wix_include(shell_entry_rows(SHELL_ENTRIES), SHELL_ENTRIES.name),
    }
    out_dir = pathlib.Path(out_dir).resolve()
    out_dir.mkdir(parents=True, exist_ok=True)
    built = []
    for arch in ARCHES:
        out = out_dir / f"LVShellExt-{version}-{arch}.msi"
        with tempfile.TemporaryDirectory() as work:
            for name, text in includes.items():
                (pathlib.Path(work) / name).write_text(text)
            command = ["wixl", "-a", arch, "-I", work, "-o", str(out), "-D", f"Arch={arch}"]
            for name, value in defines.items():
                command += ["-D", f"{name}={value}"]
            # wixl takes each File's Source relative to the folder it runs in.
            subprocess.run(command + [str(HERE / "LVShellExt.wxs")], cwd=files_dir, check=True)
        # wixl 0.101 writes the root HKMU as 4; Windows Installer's number for it is -1.
        subprocess.run(["msibuild", str(out), "-q", "UPDATE `Registry` SET `Root` = -1 WHERE `Root` = 4"], check=True)
        built.append(out)
    return built


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("files_dir", help="the files to install, as the installation folder holds them")
    parser.add_argument("--version", help="another version than Version.h's, as X.Y.Z")
    options = parser.parse_args()
    if not pathlib.Path(options.files_dir).is_dir():
        parser.error(f"{options.files_dir} does not exist: packaging/release.py lays it out")
    try:
        for package in build(options.out_dir, pathlib.Path(options.files_dir).resolve(), options.version):
            print(package)
    except (SourceError, product_version.VersionError, subprocess.CalledProcessError) as error:
        sys.exit(f"build-msi: {error}")


if __name__ == "__main__":
    main()
