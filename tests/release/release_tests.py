"""packaging.release as make release runs it, from the two builds (LV_X86_BUILD and
LV_X64_BUILD): what the release holds and that every signature in it verifies against
the test certificate, the release signed with a vendor's certificate and its chain, and
the certificates it refuses, each with its reason and with the last release left whole."""
import hashlib
import pathlib
import shutil
import struct
import subprocess
import tempfile
import unittest
import zipfile
import xml.etree.ElementTree as ElementTree

from packaging import product_version
from packaging.windows11 import check_msix

from . import certificates
from .releases import run_release

TEST_SUBJECT = "CN=Kestrane Software (test), O=Kestrane Software, C=US"
# The machine a PE file is built for, as its file header names it.
MACHINES = {0x8664: "x64", 0x014C: "x86"}
VERSION = product_version.read_version()


def pe_machine(path):
    data = path.read_bytes()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[header : header + 4] == b"PE\0\0", f"{path} is not a PE file"
    return MACHINES.get(struct.unpack_from("<H", data, header + 4)[0])


def contents(folder):
    """Every file below FOLDER with the SHA-256 of its bytes."""
    return {str(path.relative_to(folder)): hashlib.sha256(path.read_bytes()).hexdigest()
            for path in sorted(folder.rglob("*")) if path.is_file()}


def verify(path, ca_file):
    return subprocess.run(["osslsigncode", "verify", "-CAfile", str(ca_file), "-in", str(path)],
                          capture_output=True, text=True)


class TestRelease(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = pathlib.Path(tempfile.mkdtemp())
        cls.out = cls.work / "release"
        cls.made = run_release(cls.out, cls.work, {})
        cls.cer = cls.out / "test-signing.cer"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def setUp(self):
        self.assertEqual(0, self.made.returncode, self.made.stderr)

    def extracted(self, package):
        folder = self.work / "extracted" / package.stem
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        subprocess.run(["msiextract", "-C", str(folder), str(package)], check=True, capture_output=True)
        installed = next(folder.rglob("Lorvane"))  # the installation folder, below its maker's
        return installed, sorted(str(path.relative_to(installed)) for path in installed.rglob("*") if path.is_file())

    def test_the_release_holds_the_packages_and_the_test_certificate(self):
        self.assertEqual([f"LVShellExt-{VERSION}-x64.msi", f"LVShellExt-{VERSION}-x86.msi",
                          f"LVShellExt-{VERSION}.cdx.json", f"Lorvane-{VERSION}.0.msix", "SHA256SUMS",
                          "SHA256SUMS.unsigned", "test-signing.cer", "winget"],
                         sorted(path.name for path in self.out.iterdir()))
        self.assertIn("FOR TESTING ONLY", self.made.stderr)
        self.assertTrue(self.cer.read_text().startswith("-----BEGIN CERTIFICATE-----\n"))
        # Without a time stamp: said once, not for every file.
        self.assertEqual(1, self.made.stdout.count("no SIGN_TIMESTAMP_URL: the signatures carry no time stamp, "
                                                   "so Windows rejects them once the certificate ends, on "),
                         self.made.stdout)

    def test_every_file_verifies_against_the_test_certificate(self):
        for path in sorted(self.out.glob("*.ms*")):
            with self.subTest(path.name):
                verified = verify(path, self.cer)
                self.assertEqual(0, verified.returncode, verified.stdout + verified.stderr)
                self.assertIn("Signature verification: ok", verified.stdout)

    def test_the_programs_in_the_msis_are_signed_and_of_their_folders_architecture(self):
        expected = {
            "x64": ["Lorvane.msix", "x64/LVShellExt.dll", "x64/lvmenu.exe", "x64/lvpackage.exe", "x86/LVShellExt.dll", "x86/lvmenu.exe"],
            "x86": ["x86/LVShellExt.dll", "x86/lvmenu.exe"],
        }
        for arch, files in expected.items():
            installed, found = self.extracted(self.out / f"LVShellExt-{VERSION}-{arch}.msi")
            self.assertEqual(files, found, arch)
            for name in found:
                with self.subTest(f"{arch} package: {name}"):
                    verified = verify(installed / name, self.cer)
                    self.assertEqual(0, verified.returncode, verified.stdout + verified.stderr)
                    if name.endswith((".dll", ".exe")):
                        self.assertEqual(name.split("/")[0], pe_machine(installed / name))
            if arch == "x64":
                self.assertEqual((self.out / f"Lorvane-{VERSION}.0.msix").read_bytes(),
                                 (installed / "Lorvane.msix").read_bytes())

    def test_the_package_names_the_version_and_the_test_certificates_subject(self):
        package = self.out / f"Lorvane-{VERSION}.0.msix"
        with zipfile.ZipFile(package) as opened:
            manifest = ElementTree.fromstring(opened.read("AppxManifest.xml"))
        identity = manifest.find(check_msix.MANIFEST_NS + "Identity")
        self.assertEqual(f"{VERSION}.0", identity.get("Version"))
        self.assertEqual(TEST_SUBJECT, identity.get("Publisher"))
        self.assertEqual([], check_msix.check(package, self.cer))

    def test_msis_are_dual_purpose_packages_that_ask_for_elevation(self):
        for arch in ("x64", "x86"):
            package = str(self.out / f"LVShellExt-{VERSION}-{arch}.msi")
            with self.subTest(arch):
                summary = subprocess.run(["msiinfo", "suminfo", package], capture_output=True, text=True).stdout
                # msiinfo prints the Word Count as "Source": 2 is compressed, without
                # bit 3 (8), "elevated privileges not required".
                self.assertRegex(summary, r"(?m)^Source: 2 \(2\)$")
                properties = subprocess.run(["msiinfo", "export", package, "Property"], capture_output=True,
                                            text=True).stdout
                self.assertRegex(properties, r"(?m)^ALLUSERS\t2\r?$")
                self.assertNotIn("MSIINSTALLPERUSER", properties)

    def test_a_vendor_certificate_signs_with_its_chain_without_showing_its_password(self):
        password = "vendor-secret-4711"
        root = certificates.certificate(self.work / "certificates", "root", authority=True)
        pfx, _, _ = certificates.certificate(self.work / "certificates", "signing", password=password, issuer=root,
                                             chain=[root])
        out = self.work / "vendor-release"
        environment = {"SIGN_PFX": str(pfx), "SIGN_PASSWORD": password}
        checked = run_release(out, self.work / "vendor", environment, check_only=True)
        self.assertEqual(0, checked.returncode, checked.stderr)
        made = run_release(out, self.work / "vendor", environment)
        self.assertEqual(0, made.returncode, made.stderr)
        self.assertNotIn(password, made.stdout + made.stderr)
        self.assertNotIn("FOR TESTING ONLY", made.stderr)
        self.assertFalse((out / "test-signing.cer").exists())
        package = out / f"Lorvane-{VERSION}.0.msix"
        with zipfile.ZipFile(package) as opened:
            self.assertIn('Publisher="CN=Vendor signing, O=Vendor signing, S=Oregon, C=US"',
                          opened.read("AppxManifest.xml").decode())
        self.assertEqual([], check_msix.check(package, root.pem))
        for path in sorted(out.glob("*.ms*")):
            with self.subTest(path.name):
                self.assertEqual(0, verify(path, root.pem).returncode)

    def test_a_certificate_that_cannot_sign_stops_the_release_and_leaves_the_last_one(self):
        before = contents(self.out)
        folder = self.work / "certificates"
        locked = certificates.certificate(folder, "locked", password="right").pfx
        server = certificates.certificate(folder, "server", usage="serverAuth").pfx
        expired = certificates.certificate(folder, "expired", period=("20200101000000Z", "20200201120000Z")).pfx
        future = certificates.certificate(folder, "future", period=("20980101000000Z", "20990101000000Z")).pfx
        # Issued by an authority that neither the .pfx nor this machine holds: it signs,
        # and its signatures do not verify.
        unknown = certificates.certificate(folder, "unknown-root", authority=True)
        orphan = certificates.certificate(folder, "orphan", issuer=unknown).pfx
        not_pfx = self.work / "not-a.pfx"
        not_pfx.write_text("hello")
        missing = self.work / "missing.pfx"
        # The name, the environment, the reason, and whether it is refused before
        # anything is built.
        cases = [
            ("unreadable", {"SIGN_PFX": str(missing), "SIGN_PASSWORD": ""},
             f"SIGN_PFX {missing} cannot be read: No such file or directory", True),
            ("a folder", {"SIGN_PFX": str(self.work), "SIGN_PASSWORD": ""}, f"SIGN_PFX {self.work} cannot be read",
             True),
            ("not PKCS#12", {"SIGN_PFX": str(not_pfx), "SIGN_PASSWORD": ""},
             f"{not_pfx} is not a PKCS#12 file that openssl can read", True),
            ("wrong password", {"SIGN_PFX": str(locked), "SIGN_PASSWORD": "wrong"},
             f"SIGN_PASSWORD does not open {locked}: wrong password", True),
            ("missing password", {"SIGN_PFX": str(locked)},
             f"SIGN_PASSWORD is not set: export the password of {locked}", True),
            ("password without a certificate", {"SIGN_PASSWORD": "right"},
             "SIGN_PASSWORD is set, but SIGN_PFX is not", True),
            ("empty SIGN_PFX", {"SIGN_PFX": "", "SIGN_PASSWORD": "right"}, "SIGN_PFX is empty", True),
            ("no code-signing usage", {"SIGN_PFX": str(server), "SIGN_PASSWORD": ""},
             f"the certificate in {server} has no code-signing usage", True),
            ("expired", {"SIGN_PFX": str(expired), "SIGN_PASSWORD": ""},
             f"the certificate in {expired} has expired: it was valid from 2020-01-01 00:00:00 UTC to "
             "2020-02-01 12:00:00 UTC", True),
            ("not yet valid", {"SIGN_PFX": str(future), "SIGN_PASSWORD": ""},
             f"the certificate in {future} is not valid yet: it is valid from 2098-01-01 00:00:00 UTC to "
             "2099-01-01 00:00:00 UTC", True),
            ("issuer unknown", {"SIGN_PFX": str(orphan), "SIGN_PASSWORD": ""},
             "/x64/LVShellExt.dll does not verify against the certificate's chain (osslsigncode verify): "
             "Error: unable to get local issuer certificate", False),
        ]
        refused = self.work / "refused"
        for name, environment, reason, before_building in cases:
            with self.subTest(name):
                shutil.rmtree(refused, ignore_errors=True)
                made = run_release(self.out, refused, environment)
                self.assertNotEqual(0, made.returncode)
                self.assertIn(reason, made.stderr)
                self.assertIn(f"nothing was put into {self.out}", made.stderr)
                self.assertEqual(before, contents(self.out))
                self.assertNotEqual(before_building, (refused / "release-work").exists())
                if before_building:
                    checked = run_release(self.out, refused, environment, check_only=True)
                    self.assertNotEqual(0, checked.returncode)
                    self.assertIn(reason, checked.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
