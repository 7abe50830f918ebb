"""What a release says about itself, from packaging.release run on the two builds
(LV_X86_BUILD and LV_X64_BUILD): the checksums of every file before and after signing,
the bill of materials against the CycloneDX schema (LV_NODE_PACKAGES: tools/node as
npm installed it), the winget manifests against the rules of their schema, and what
the MSIs tell Windows Installer and Add or Remove Programs."""
import copy
import datetime
import hashlib
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zipfile

import yaml

from packaging import product_version, publisher, reproducible, winget
from packaging.msi import finish_msi
from packaging.windows11 import pack_msix

from .releases import SOURCE, run_release

VALIDATOR = pathlib.Path(__file__).resolve().parent / "validate_bom.js"
VERSION = product_version.read_version()
NAMES = product_version.read_names()
PROGRAMS = {"x64/LVShellExt.dll": ("x64", "LVShellExt.dll"), "x64/lvmenu.exe": ("x64", "bin/lvmenu.exe"),
            "x64/lvpackage.exe": ("x64", "bin/lvpackage.exe"),
            "x86/LVShellExt.dll": ("x86", "LVShellExt.dll"), "x86/lvmenu.exe": ("x86", "bin/lvmenu.exe")}
MSIS = {"x64": f"LVShellExt-{VERSION}-x64.msi", "x86": f"LVShellExt-{VERSION}-x86.msi"}
PACKAGE = f"Lorvane-{VERSION}.0.msix"
# The compilers of each build, and the libraries of theirs that every program links.
COMPILERS = {"x64": "x86_64-w64-mingw32-g++-win32", "x86": "i686-w64-mingw32-g++-win32"}
RUNTIME_LIBRARIES = ("libstdc++.a", "libgcc.a", "libmingwex.a")

# The winget manifest schema 1.12.0 as its documentation states it: the fields each
# manifest needs, those each installer and ARP entry needs, the values of the
# enumerated fields, and the forms of the others.
WINGET_REQUIRED = {
    "version": ("PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"),
    "installer": ("PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"),
    "defaultLocale": ("PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName", "License",
                      "ShortDescription", "ManifestType", "ManifestVersion"),
}
WINGET_INSTALLER_REQUIRED = ("Architecture", "InstallerUrl", "InstallerSha256")
WINGET_VALUES = {
    "Architecture": {"x86", "x64", "arm", "arm64", "neutral"},
    "Scope": {"user", "machine"},
    "InstallerType": {"msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa", "portable",
                      "font"},
    "UpgradeBehavior": {"install", "uninstallPrevious", "deny"},
    "ElevationRequirement": {"elevationRequired", "elevationProhibited", "elevatesSelf"},
    "ManifestType": {"version", "installer", "defaultLocale", "locale", "singleton", "merged"},
}
WINGET_FORMS = {
    "PackageIdentifier": r"[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}){1,7}",
    "PackageVersion": r"[^\\/:*?\"<>|\x01-\x1f]{1,128}",
    "ManifestVersion": r"(0|[1-9][0-9]{0,4})(\.(0|[1-9][0-9]{0,4})){2}",
    "DefaultLocale": r"[a-zA-Z]{2,3}(-[a-zA-Z0-9]{1,8})*",
    "PackageLocale": r"[a-zA-Z]{2,3}(-[a-zA-Z0-9]{1,8})*",
    "InstallerUrl": r"[Hh][Tt][Tt][Pp][Ss]?://.+",
    "InstallerSha256": r"[A-Fa-f0-9]{64}",
    "ProductCode": r".{1,255}",
    "UpgradeCode": r".{1,255}",
    "Publisher": r".{2,256}",
    "PackageName": r".{2,256}",
    "License": r".{3,512}",
    "ShortDescription": r".{3,256}",
}


def winget_faults(kind, manifest, path=""):
    """Each way MANIFEST breaks the rules above, as "FIELD: what is wrong"."""
    faults = []
    for field in WINGET_REQUIRED.get(kind, ()):
        if field not in manifest:
            faults.append(f"{path}{field}: missing")
    if kind == "installer":
        if not manifest.get("Installers"):
            faults.append("Installers: none")
        for index, installer in enumerate(manifest.get("Installers") or []):
            for field in WINGET_INSTALLER_REQUIRED:
                if field not in installer:
                    faults.append(f"Installers[{index}].{field}: missing")
            if "InstallerType" not in installer and "InstallerType" not in manifest:
                faults.append(f"Installers[{index}].InstallerType: missing, and none at the root")
            faults += winget_faults("entry", installer, f"Installers[{index}].")
            for entry_index, entry in enumerate(installer.get("AppsAndFeaturesEntries") or []):
                faults += winget_faults("entry", entry, f"Installers[{index}].AppsAndFeaturesEntries[{entry_index}].")
    for field, value in manifest.items():
        if field in WINGET_VALUES and value not in WINGET_VALUES[field]:
            faults.append(f"{path}{field}: {value!r} is not one of {sorted(WINGET_VALUES[field])}")
        if field in WINGET_FORMS:
            if not isinstance(value, str):
                faults.append(f"{path}{field}: {value!r} is read as {type(value).__name__}, not as a string")
            elif not re.fullmatch(WINGET_FORMS[field], value, re.S):
                faults.append(f"{path}{field}: {value!r} is not of the form {WINGET_FORMS[field]}")
    return faults


def sha256(path):
    return hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()


def sums(path):
    return {name: digest for digest, name in (line.split("  ", 1) for line in path.read_text().splitlines())}


class ReleaseRecords(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = pathlib.Path(tempfile.mkdtemp())
        cls.out = cls.work / "release"
        cls.made = run_release(cls.out, cls.work, {})
        cls.builds = {"x86": pathlib.Path(os.environ["LV_X86_BUILD"]), "x64": pathlib.Path(os.environ["LV_X64_BUILD"])}
        cls.commit_time = int(subprocess.run(["git", "log", "-1", "--format=%ct"], cwd=SOURCE, capture_output=True,
                                             text=True, check=True).stdout)
        cls.extracted = {}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def setUp(self):
        self.assertEqual(0, self.made.returncode, self.made.stderr)

    def installed(self, arch):
        """The files of that MSI as it installs them: {installed name: extracted file}."""
        if arch not in self.extracted:
            folder = self.work / "extracted" / arch
            folder.mkdir(parents=True)
            subprocess.run(["msiextract", "-C", str(folder), str(self.out / MSIS[arch])], check=True,
                           capture_output=True)
            root = next(folder.rglob("Lorvane"))
            self.extracted[arch] = {path.relative_to(root).as_posix(): path for path in sorted(root.rglob("*"))
                                    if path.is_file()}
        return self.extracted[arch]

    def attached(self, signed, unsigned):
        """UNSIGNED with the signature of SIGNED attached: SIGNED again when SIGNED is
        UNSIGNED signed, as a verifier checks it without the key."""
        signature, out = self.work / "signature.p7", self.work / "attached"
        for path in signature, out:
            path.unlink(missing_ok=True)
        subprocess.run(["osslsigncode", "extract-signature", "-in", str(signed), "-out", str(signature)], check=True,
                       capture_output=True)
        subprocess.run(["osslsigncode", "attach-signature", "-sigin", str(signature), "-in", str(unsigned), "-out",
                        str(out), "-CAfile", str(self.out / "test-signing.cer")], check=True, capture_output=True)
        return out

    def test_every_file_of_the_release_is_in_the_sums_and_checks(self):
        files = sorted(path.relative_to(self.out).as_posix() for path in self.out.rglob("*") if path.is_file())
        self.assertIn("winget/KestraneSoftware.LorvaneShellMenu.installer.yaml", files)
        self.assertEqual([name for name in files if name != "SHA256SUMS"], sorted(sums(self.out / "SHA256SUMS")))
        checked = subprocess.run(["sha256sum", "--strict", "-c", "SHA256SUMS"], cwd=self.out, capture_output=True,
                                 text=True)
        self.assertEqual(0, checked.returncode, checked.stdout + checked.stderr)

    def test_the_unsigned_sums_are_what_signing_started_from(self):
        unsigned = sums(self.out / "SHA256SUMS.unsigned")
        self.assertEqual(sorted([*PROGRAMS, PACKAGE, *MSIS.values()]), sorted(unsigned))
        work = self.work / "release-work"
        files = {name: (self.builds[arch] / built, self.installed("x64")[name])
                 for name, (arch, built) in PROGRAMS.items()}
        files.update({msi: (work / "msi" / msi, self.out / msi) for msi in MSIS.values()})
        for name, (before, signed) in files.items():
            with self.subTest(name):
                self.assertEqual(sha256(before), unsigned[name])
                self.assertEqual(sha256(signed), sha256(self.attached(signed, before)))
        # A package takes its signature with the clock's time in its header: it is
        # compared with the signature taken off instead.
        removed = self.work / "removed.msix"
        subprocess.run(["osslsigncode", "remove-signature", "-in", str(self.out / PACKAGE), "-out", str(removed)],
                       check=True, capture_output=True)
        self.assertEqual(sha256(work / "Lorvane.unsigned.msix"), unsigned[PACKAGE])
        self.assertEqual(unsigned[PACKAGE], sha256(removed))

    def validate(self, *documents):
        return subprocess.run(["node", str(VALIDATOR), os.environ["LV_NODE_PACKAGES"], *map(str, documents)],
                              capture_output=True, text=True)

    def bom(self):
        return json.loads((self.out / f"LVShellExt-{VERSION}.cdx.json").read_text())

    def test_the_bill_of_materials_is_valid_cyclonedx(self):
        checked = self.validate(self.out / f"LVShellExt-{VERSION}.cdx.json")
        self.assertEqual(0, checked.returncode, checked.stdout + checked.stderr)
        self.assertIn("valid ", checked.stdout)
        self.assertEqual("1.6", self.bom()["specVersion"])

    def test_broken_bills_of_materials_are_rejected(self):
        def without_format(bom):
            del bom["bomFormat"]

        def unknown_hash(bom):
            bom["components"][0]["hashes"][0]["alg"] = "SHA256"

        def nameless_file(bom):
            del bom["components"][0]["components"][0]["name"]

        def bad_serial(bom):
            bom["serialNumber"] = "not-a-urn"

        cases = [("no bomFormat", without_format, "bomFormat"), ("a hash algorithm spelt wrong", unknown_hash, "/alg"),
                 ("a file without a name", nameless_file, "name"), ("a serial number that is no URN", bad_serial,
                                                                    "/serialNumber")]
        for what, breaking, named in cases:
            with self.subTest(what):
                bom = copy.deepcopy(self.bom())
                breaking(bom)
                broken = self.work / "broken.cdx.json"
                broken.write_text(json.dumps(bom))
                checked = self.validate(broken)
                self.assertEqual(1, checked.returncode, checked.stdout + checked.stderr)
                self.assertIn(f"invalid {broken}", checked.stdout)
                self.assertIn(named, checked.stdout)

    def test_the_bill_of_materials_names_the_msis_their_files_and_the_linked_debian_packages(self):
        bom = self.bom()
        self.assertEqual(datetime.datetime.fromtimestamp(self.commit_time, datetime.timezone.utc)
                         .strftime("%Y-%m-%dT%H:%M:%SZ"), bom["metadata"]["timestamp"])
        self.assertEqual((NAMES["Title"], VERSION), (bom["metadata"]["component"]["name"],
                                                     bom["metadata"]["component"]["version"]))
        components = {component["bom-ref"]: component for component in bom["components"]}
        depends = {entry["ref"]: set(entry["dependsOn"]) for entry in bom["dependencies"]}
        expected_debs = {}
        for arch, compiler in COMPILERS.items():
            packages = set()
            for library in RUNTIME_LIBRARIES:
                path = os.path.normpath(subprocess.run([compiler, f"-print-file-name={library}"], capture_output=True,
                                                       text=True, check=True).stdout.strip())
                name = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True,
                                      check=True).stdout.split(":")[0]
                version = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", name], capture_output=True,
                                         text=True, check=True).stdout
                packages.add((name, version))
            expected_debs[arch] = packages
        for arch, msi in MSIS.items():
            with self.subTest(msi):
                component = components[msi]
                self.assertEqual([{"alg": "SHA-256", "content": sha256(self.out / msi)}], component["hashes"])
                installed = self.installed(arch)
                self.assertEqual({f"{msi}/{name}": sha256(path) for name, path in installed.items()},
                                 {inner["bom-ref"]: inner["hashes"][0]["content"] for inner in component["components"]})
                for name in installed:
                    if name in PROGRAMS:
                        program_arch = name.split("/")[0]
                        linked = {(components[ref]["name"], components[ref]["version"])
                                  for ref in depends[f"{msi}/{name}"]}
                        self.assertTrue(expected_debs[program_arch] <= linked, f"{name}: {linked}")
                        for ref in depends[f"{msi}/{name}"]:
                            self.assertTrue(ref.startswith("pkg:deb/debian/"), ref)
                            self.assertEqual(ref, components[ref]["purl"])
        self.assertEqual(sha256(self.out / PACKAGE), components[PACKAGE]["hashes"][0]["content"])

    def manifests(self):
        folder = self.out / "winget"
        texts = {kind: (folder / name).read_text() for kind, name in (
            ("version", "KestraneSoftware.LorvaneShellMenu.yaml"),
            ("installer", "KestraneSoftware.LorvaneShellMenu.installer.yaml"),
            ("defaultLocale", "KestraneSoftware.LorvaneShellMenu.locale.en-US.yaml"))}
        return texts, {kind: yaml.safe_load(text) for kind, text in texts.items()}

    def test_the_winget_manifests_keep_the_schemas_rules(self):
        texts, manifests = self.manifests()
        self.assertEqual(3, len(list((self.out / "winget").iterdir())))
        for kind, manifest in manifests.items():
            with self.subTest(kind):
                self.assertEqual([], winget_faults(kind, manifest))
                self.assertEqual(kind, manifest["ManifestType"])
                self.assertEqual((publisher.WINGET_IDENTIFIER, VERSION, "1.12.0"), (
                    manifest["PackageIdentifier"], manifest["PackageVersion"], manifest["ManifestVersion"]))
        # A hash of digits alone would be read as a number if it were not quoted.
        self.assertRegex(texts["installer"], r'(?m)^  InstallerSha256: "[0-9A-F]{64}"$')
        self.assertNotRegex(texts["installer"], r"(?m)^  InstallerSha256: [^\"]")

    def test_the_installers_are_the_signed_msis_with_their_own_codes(self):
        _, manifests = self.manifests()
        installer = manifests["installer"]
        self.assertEqual(("msi", "install"), (installer["InstallerType"], installer["UpgradeBehavior"]))
        found = [(entry["Architecture"], entry["Scope"], entry["InstallerSwitches"]["Custom"],
                  entry["ElevationRequirement"]) for entry in installer["Installers"]]
        self.assertEqual([("x64", "machine", "ALLUSERS=1", "elevationRequired"),
                          ("x64", "user", 'ALLUSERS=""', "elevationProhibited"),
                          ("x86", "machine", "ALLUSERS=1", "elevationRequired"),
                          ("x86", "user", 'ALLUSERS=""', "elevationProhibited")], found)
        for entry in installer["Installers"]:
            msi = self.out / MSIS[entry["Architecture"]]
            with self.subTest(f"{entry['Architecture']} {entry['Scope']}"):
                properties = dict(finish_msi.table(msi, "Property"))
                self.assertEqual(f"{winget.PLACEHOLDER_URL}/{msi.name}", entry["InstallerUrl"])
                self.assertEqual(sha256(msi).upper(), entry["InstallerSha256"])
                self.assertEqual(properties["ProductCode"], entry["ProductCode"])
                self.assertEqual([{"DisplayName": NAMES["Title"], "Publisher": NAMES["Manufacturer"],
                                   "DisplayVersion": VERSION, "ProductCode": properties["ProductCode"],
                                   "UpgradeCode": properties["UpgradeCode"], "InstallerType": "msi"}],
                                 entry["AppsAndFeaturesEntries"])
        self.assertIn("RELEASE_URL is not set", self.made.stderr)
        locale = manifests["defaultLocale"]
        self.assertEqual((NAMES["Manufacturer"], NAMES["Title"], publisher.LICENSE, publisher.SHORT_DESCRIPTION),
                         (locale["Publisher"], locale["PackageName"], locale["License"], locale["ShortDescription"]))

    def test_a_manifest_that_breaks_a_rule_is_rejected(self):
        _, manifests = self.manifests()
        cases = [
            ("a wrong scope", "installer", lambda m: m["Installers"][1].update(Scope="global"),
             "Installers[1].Scope: 'global' is not one of ['machine', 'user']"),
            ("a hash read as a number", "installer", lambda m: m["Installers"][0].update(InstallerSha256=12345),
             "Installers[0].InstallerSha256: 12345 is read as int"),
            ("no installer type anywhere", "installer", lambda m: m.pop("InstallerType"),
             "Installers[0].InstallerType: missing"),
            ("no short description", "defaultLocale", lambda m: m.pop("ShortDescription"), "ShortDescription: missing"),
        ]
        for what, kind, breaking, fault in cases:
            with self.subTest(what):
                manifest = copy.deepcopy(manifests[kind])
                breaking(manifest)
                faults = winget_faults(kind, manifest)
                self.assertTrue(any(fault in found for found in faults), faults)

    def test_release_url_names_where_the_installers_download_from(self):
        folder = self.work / "winget-url"
        packages = [(self.out / msi, arch, dict(finish_msi.table(self.out / msi, "Property")))
                    for arch, msi in MSIS.items()]
        saved = os.environ.get("RELEASE_URL")
        try:
            os.environ["RELEASE_URL"] = "https://downloads.kestrane.example/lorvane/2.1.0/"
            winget.write_manifests(folder, VERSION, packages)
            os.environ["RELEASE_URL"] = "ftp://downloads.kestrane.example/"
            with self.assertRaisesRegex(winget.WingetError, "not an http or https address"):
                winget.write_manifests(self.work / "winget-ftp", VERSION, packages)
        finally:
            os.environ.pop("RELEASE_URL") if saved is None else os.environ.update(RELEASE_URL=saved)
        installer = yaml.safe_load((folder / "KestraneSoftware.LorvaneShellMenu.installer.yaml").read_text())
        self.assertEqual([f"https://downloads.kestrane.example/lorvane/2.1.0/{MSIS[arch]}" for arch in
                          ("x64", "x64", "x86", "x86")], [entry["InstallerUrl"] for entry in installer["Installers"]])

    def test_the_msis_tell_windows_installer_and_add_remove_programs_what_they_hold(self):
        created = datetime.datetime.fromtimestamp(self.commit_time, datetime.timezone.utc)
        created = created.strftime("%a %b %e %H:%M:%S %Y")
        for arch, msi in MSIS.items():
            package = self.out / msi
            with self.subTest(msi):
                files = {row[0]: row for row in finish_msi.table(package, "File")}
                hashed = {row[0] for row in finish_msi.table(package, "MsiFileHash")}
                for key, path in finish_msi.installed_files(package, self.work / "release-work" / "files").items():
                    version, language = files[key][4], files[key][5]
                    if path.suffix in (".dll", ".exe"):
                        self.assertEqual((product_version.four_part(VERSION), "1033"), (version, language), key)
                        self.assertNotIn(key, hashed)
                    else:
                        self.assertEqual(("", ""), (version, language), key)
                        self.assertIn(key, hashed)
                properties = dict(finish_msi.table(package, "Property"))
                self.assertEqual({"ARPPRODUCTICON": "LVShellExt.ico", "ARPHELPLINK": publisher.SUPPORT_URL,
                                  "ARPURLINFOABOUT": publisher.ABOUT_URL, "ARPCONTACT": publisher.CONTACT},
                                 {name: properties.get(name) for name in
                                  ("ARPPRODUCTICON", "ARPHELPLINK", "ARPURLINFOABOUT", "ARPCONTACT")})
                icon = subprocess.run(["msiinfo", "extract", str(package), "Icon.LVShellExt.ico"], capture_output=True,
                                      check=True).stdout
                self.assertEqual((SOURCE / "LVShellExt" / "menu.ico").read_bytes(), icon)
                summary = subprocess.run(["msiinfo", "suminfo", str(package)], capture_output=True, text=True,
                                         env={**os.environ, "TZ": "UTC"}, check=True).stdout
                windows = "64-bit Windows" if arch == "x64" else "32-bit Windows"
                for line in (f"Title: {NAMES['Title']} {VERSION} for {windows}", f"Subject: {NAMES['Title']}",
                             f"Comments: Installs the {NAMES['Title']} for {windows}: ", f"Created: {created}",
                             f"Last saved: {created}"):
                    self.assertIn("\n" + line, "\n" + summary)

    def test_a_program_without_version_information_stops_the_msi(self):
        files = self.work / "no-version"
        shutil.copytree(self.work / "release-work" / "files", files)
        shutil.copyfile(self.builds["x86"] / "bin" / "server_rows.exe", files / "x86" / "lvmenu.exe")
        package = self.work / "no-version.msi"
        shutil.copyfile(self.work / "release-work" / "msi" / MSIS["x86"], package)
        with self.assertRaisesRegex(finish_msi.FinishError, "lvmenu.exe has no VERSIONINFO"):
            finish_msi.finish(package, files)

    def test_every_entry_of_the_package_has_the_releases_time(self):
        # osslsigncode dates the signature entry it adds with the clock.
        expected = datetime.datetime.fromtimestamp(self.commit_time, datetime.timezone.utc)
        expected = (expected.year, expected.month, expected.day, expected.hour, expected.minute,
                    expected.second // 2 * 2)
        data = (self.out / PACKAGE).read_bytes()
        with zipfile.ZipFile(self.out / PACKAGE) as package:
            self.assertIn(pack_msix.SIGNATURE, package.namelist())
            for info in package.infolist():
                with self.subTest(info.filename):
                    self.assertEqual(expected, info.date_time)  # the central directory's
                    local = reproducible.LOCAL_TIME_OFFSET + info.header_offset
                    year, month, day, hour, minute, second = expected
                    self.assertEqual(struct.pack("<HH", hour << 11 | minute << 5 | second // 2,
                                                 (year - 1980) << 9 | month << 5 | day), data[local : local + 4])


if __name__ == "__main__":
    unittest.main(verbosity=2)
