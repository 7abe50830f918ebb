"""check_msix against packages made wrong on purpose, each signed as the release
signs one or with a certificate the release refuses, its command line, and the packer's
refusals of sources that are missing or wrong."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
import zlib

from packaging import product_version, signing
from packaging.windows11 import check_msix, pack_msix

from . import certificates

SOURCE = pathlib.Path(__file__).resolve().parents[2]
# Each run in SOURCE.
CHECK_MSIX = [sys.executable, "-m", "packaging.windows11.check_msix"]
PACK_MSIX = [sys.executable, "-m", "packaging.windows11.pack_msix"]


def parts_of(path):
    """The parts of a package as stored, signature included, in their order."""
    with zipfile.ZipFile(path) as package:
        parts = []
        for info in package.infolist():
            stored, _ = check_msix.raw_data(package, info)
            data = check_msix.part_data(package, info)
            parts.append(pack_msix.Part(info.filename, data, info.compress_type, stored))
        return parts


def replaced(parts, name, part):
    return [part if old.name == name else old for old in parts]


class PackageCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = pathlib.Path(tempfile.mkdtemp())
        pfx, cls.cer = signing.test_certificate(cls.work / "signing")
        cls.signer = signing.Signer(pfx)
        cls.version = product_version.read_version()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def parts(self, publisher=None):
        return pack_msix.package_parts(pack_msix.HERE, self.version, publisher or self.signer.subject)

    def signed(self, name, parts):
        unsigned, out = self.work / f"{name}.unsigned.msix", self.work / f"{name}.msix"
        pack_msix.write_zip(unsigned, parts)
        self.signer.sign(unsigned, out, hashed=False)
        return out

    def expect_rejected(self, package, reason, ca_file=None):
        ca_file = ca_file or self.cer
        faults = check_msix.check(package, ca_file)
        self.assertTrue(any(reason in fault for fault in faults), f"no fault says {reason!r}: {faults}")
        run = subprocess.run([*CHECK_MSIX, "--ca-file", str(ca_file), str(package)],
                             cwd=SOURCE, capture_output=True, text=True)
        self.assertEqual(1, run.returncode)
        self.assertIn(reason, run.stdout)

    def test_the_release_form_holds(self):
        package = self.signed("good", self.parts())
        self.assertEqual([], check_msix.check(package, self.cer))
        run = subprocess.run([*CHECK_MSIX, "--ca-file", str(self.cer), str(package)],
                             cwd=SOURCE, capture_output=True, text=True)
        self.assertEqual((0, f"{package}: block map, content types, publisher and signature hold\n"),
                         (run.returncode, run.stdout))
        # The logos, the manifest and the footprint, in the order Windows expects.
        self.assertEqual(["Assets/StoreLogo.png", "Assets/Square150x150Logo.png", "Assets/Square44x44Logo.png",
                          "AppxManifest.xml", "AppxBlockMap.xml", "[Content_Types].xml", "AppxSignature.p7x"],
                         [part.name for part in parts_of(package)])

    def test_a_wrong_block_hash(self):
        parts = self.parts()
        block_map = next(part for part in parts if part.name == pack_msix.BLOCK_MAP).data.decode()
        hash_start = block_map.index('Hash="') + len('Hash="')
        wrong = block_map[:hash_start] + ("B" if block_map[hash_start] == "A" else "A") + block_map[hash_start + 1:]
        parts = replaced(parts, pack_msix.BLOCK_MAP, pack_msix.whole_part(pack_msix.BLOCK_MAP, wrong.encode()))
        self.expect_rejected(self.signed("wrong-hash", parts), "Assets\\StoreLogo.png: block 0: hash")

    def test_a_byte_changed_after_signing(self):
        parts = parts_of(self.signed("changed", self.parts()))
        manifest = next(part for part in parts if part.name == pack_msix.MANIFEST).data
        changed = manifest.replace(b"<DisplayName>Lorvane", b"<DisplayName>Lorvanf", 1)
        self.assertNotEqual(manifest, changed)
        parts = replaced(parts, pack_msix.MANIFEST, pack_msix.blockwise_part(pack_msix.MANIFEST, changed))
        package = self.work / "changed-after.msix"
        pack_msix.write_zip(package, parts)
        self.expect_rejected(package, "AppxManifest.xml: block 0: hash")
        verified = subprocess.run(["osslsigncode", "verify", "-in", str(package)], capture_output=True, text=True)
        self.assertNotEqual(0, verified.returncode, "osslsigncode takes the changed package")

    def test_another_publisher(self):
        package = self.signed("publisher", self.parts(publisher="CN=Someone Else, O=Elsewhere, C=US"))
        self.expect_rejected(package, "Publisher 'CN=Someone Else, O=Elsewhere, C=US' is not the signer's subject "
                                      f"{self.signer.subject!r}")

    def test_a_subject_with_commas_and_quotes_is_the_publisher_as_windows_prints_it(self):
        made = certificates.certificate(self.work / "certificates", "quoted",
                                        subject='/C=US/ST=Oregon/O=Kestrane, Inc./OU=The "Shell" Unit/CN=Kestrane')
        signer = signing.Signer(made.pfx)
        self.assertEqual('CN=Kestrane, OU="The ""Shell"" Unit", O="Kestrane, Inc.", S=Oregon, C=US', signer.subject)
        unsigned, package = self.work / "quoted.unsigned.msix", self.work / "quoted.msix"
        pack_msix.write_zip(unsigned, pack_msix.package_parts(pack_msix.HERE, self.version, signer.subject))
        signer.sign(unsigned, package, hashed=False)
        self.assertEqual([], check_msix.check(package, made.pem))

    def test_a_signature_that_osslsigncode_does_not_verify(self):
        # The footprint holds in each; only the signature fails, as osslsigncode verify
        # says. The release refuses these certificates, so osslsigncode signs here.
        cases = [
            # The name, the period, whether checked against its own root, the reason.
            ("expired", ("20200101000000Z", "20200201000000Z"), True, "certificate has expired"),
            ("not yet valid", ("20980101000000Z", "20990101000000Z"), True, "certificate is not yet valid"),
            ("another root", None, False, "self-signed certificate"),
        ]
        for name, period, own_root, reason in cases:
            with self.subTest(name):
                made = certificates.certificate(self.work / "certificates", name.replace(" ", "-"), period=period)
                subject = signing.windows_subject(made.pem.read_text())
                unsigned, package = self.work / f"{made.pfx.stem}.unsigned.msix", self.work / f"{made.pfx.stem}.msix"
                pack_msix.write_zip(unsigned, pack_msix.package_parts(pack_msix.HERE, self.version, subject))
                subprocess.run(["osslsigncode", "sign", "-pkcs12", str(made.pfx), "-pass", "", "-in", str(unsigned),
                                "-out", str(package)], check=True, capture_output=True)
                root = made.pem if own_root else self.cer
                self.expect_rejected(
                    package, f"the signature does not verify (osslsigncode verify -CAfile {root}): Error: {reason}", root)

    def test_the_command_line(self):
        usage = "usage: check_msix.py [-h] [--ca-file PEM] PACKAGE.msix\n"
        for arguments, status, out, err in (
            (["--help"], 0, usage, ""),
            ([], 2, "", usage + "check_msix.py: error: the following arguments are required: PACKAGE.msix\n"),
        ):
            with self.subTest(arguments):
                run = subprocess.run([*CHECK_MSIX, *arguments], cwd=SOURCE, capture_output=True, text=True)
                self.assertEqual(status, run.returncode)
                self.assertTrue(run.stdout.startswith(out), run.stdout)
                self.assertEqual(err, run.stderr)

    def test_a_missing_content_type(self):
        parts = self.parts()
        types = next(part for part in parts if part.name == pack_msix.CONTENT_TYPES).data.decode()
        without = types.replace('<Default Extension="png" ContentType="image/png"/>', "")
        self.assertNotEqual(types, without)
        parts = replaced(parts, pack_msix.CONTENT_TYPES, pack_msix.whole_part(pack_msix.CONTENT_TYPES, without.encode()))
        self.expect_rejected(self.signed("types", parts), "Assets/Square44x44Logo.png: no content type")

    def test_blocks_of_a_large_file_inflate_alone(self):
        data = bytes(range(256)) * 1024 + b"tail"  # five blocks, the last a short one
        part = pack_msix.blockwise_part("Assets/Large.png", data)
        self.assertEqual(5, len(part.block_sizes))
        offset = 0
        for index, size in enumerate(part.block_sizes):
            piece = part.compressed[offset : offset + size]
            offset += size
            self.assertEqual(data[index * pack_msix.BLOCK_SIZE : (index + 1) * pack_msix.BLOCK_SIZE],
                             zlib.decompressobj(-15).decompress(piece))


class PackerRefusals(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp())
        self.source = self.work / "windows11"
        shutil.copytree(pack_msix.HERE, self.source, ignore=shutil.ignore_patterns("*.py", "__pycache__"))

    def tearDown(self):
        shutil.rmtree(self.work)

    def expect_refused(self, reason):
        run = subprocess.run([*PACK_MSIX, str(self.work / "out.msix"), "--publisher", "CN=Test",
                              "--source", str(self.source)], cwd=SOURCE, capture_output=True, text=True)
        self.assertNotEqual(0, run.returncode)
        self.assertIn(reason, run.stderr)
        self.assertFalse((self.work / "out.msix").exists())

    def test_a_missing_manifest(self):
        (self.source / "AppxManifest.xml").unlink()
        self.expect_refused(f"the manifest {self.source / 'AppxManifest.xml'} is missing")

    def test_a_missing_logo(self):
        (self.source / "Assets" / "Square44x44Logo.png").unlink()
        self.expect_refused(f"the logo {self.source / 'Assets/Square44x44Logo.png'}, which the manifest names, is missing")

    def test_a_version_that_is_not_numeric(self):
        header = self.work / "Version.h"
        for text, reason in (
            ("#define LV_VERSION_MAJOR 2\n#define LV_VERSION_MINOR 1a\n#define LV_VERSION_PATCH 0\n",
             "LV_VERSION_MINOR is '1a', not a number"),
            ("#define LV_VERSION_MAJOR 2\n#define LV_VERSION_MINOR 256\n#define LV_VERSION_PATCH 0\n",
             "LV_VERSION_MINOR is '256', not a number from 0 to 255"),
            ("#define LV_VERSION_MAJOR 2\n#define LV_VERSION_PATCH 0\n", "no LV_VERSION_MINOR"),
        ):
            with self.subTest(reason):
                header.write_text(text)
                with self.assertRaisesRegex(product_version.VersionError, reason):
                    product_version.read_version(header)


if __name__ == "__main__":
    unittest.main(verbosity=2)
