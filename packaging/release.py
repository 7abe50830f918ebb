"""Builds the signed release from the two builds: what make release runs.

    python3 -m packaging.release X86_BUILD X64_BUILD [--out DIR] [--work DIR] [--signing DIR]
    python3 -m packaging.release --check-certificate [--signing DIR]

writes into --out (build/release):
    LVShellExt-VERSION-x64.msi   both DLLs and both lvmenu.exe, and the package
    LVShellExt-VERSION-x86.msi   the x86 DLL and the 32-bit lvmenu.exe
    Lorvane-VERSION.0.msix       the Windows 11 sparse package
    test-signing.cer             the test certificate, when the release is signed with one
    LVShellExt-VERSION.cdx.json  the bill of materials (bom.py)
    winget/                      the winget manifests, for RELEASE_URL (winget.py)
    SHA256SUMS                   the SHA-256 of every other file, as sha256sum -c reads them
    SHA256SUMS.unsigned          the same of each signed file before it was signed

Every PE file the packages install, the package and both MSIs carry an Authenticode
signature, in this order: the programs, then the package, then the MSIs built from the
signed files. The certificate comes from the environment:
    SIGN_PFX             the vendor's .pfx; when it is not set at all (an empty one is
                         an error), a throwaway test certificate made in --signing
                         (build/signing)
    SIGN_PASSWORD        its password: needed with SIGN_PFX, an error without SIGN_PFX;
                         read here and taken out of the environment of what runs after
    SIGN_TIMESTAMP_URL   an RFC 3161 time-stamping service, if any; without one the
                         signatures end with the certificate
The certificate must be valid now, and every file is verified against its chain as soon
as it is signed. --check-certificate checks the certificate alone: make release runs it
before it builds anything.
Everything is built in --work (build/release-work): --work/files holds the signed files
as the installation folder holds them. The release is put together beside --out, in
OUT.staging, and goes into --out only once all of it is signed, so a failure leaves no
half-signed files there.

Two releases of one commit are the same byte for byte (reproduce.py checks it): every
time in them is SOURCE_DATE_EPOCH, by default the commit's (reproducible.py).
"""
import argparse
import os
import pathlib
import shutil
import sys

from . import pe_version, product_version, release_records, reproducible, signing
from .msi import build_msi, finish_msi
from .windows11 import check_msix, pack_msix

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent

# Every PE file the packages install: the build it comes from, its path there, and its
# place in the installation folder (LVShellExt.wxs installs it from there).
PROGRAMS = (
    ("x64", "LVShellExt.dll", "x64/LVShellExt.dll"),
    ("x64", "bin/lvmenu.exe", "x64/lvmenu.exe"),
    ("x64", "bin/lvpackage.exe", "x64/lvpackage.exe"),
    ("x86", "LVShellExt.dll", "x86/LVShellExt.dll"),
    ("x86", "bin/lvmenu.exe", "x86/lvmenu.exe"),
)
# The package, in the installation folder, for registration there.
INSTALLED_PACKAGE = "Lorvane.msix"
# Below --work: the package and the MSIs before signing.
UNSIGNED_PACKAGE = "Lorvane.unsigned.msix"
UNSIGNED_MSIS = "msi"
TEST_CERTIFICATE = "test-signing.cer"

TEST_WARNING = """\
************************************************************************
  THIS RELEASE IS SIGNED WITH A TEST CERTIFICATE, FOR TESTING ONLY.
  No machine trusts it unless test-signing.cer is imported there. Sign a
  release to ship with SIGN_PASSWORD in the environment and
  make release SIGN_PFX=...
************************************************************************"""


class ReleaseError(Exception):
    pass


def say(text):
    print(f"release: {text}", flush=True)


def signer_from_environment(signing_dir):
    """The signer the environment names, and whether it is the test certificate."""
    pfx = os.environ.get("SIGN_PFX")
    # Taken out of the environment: the tools run after this need no password.
    password = os.environ.pop("SIGN_PASSWORD", None)
    timestamp_url = os.environ.get("SIGN_TIMESTAMP_URL") or None
    if pfx is None:
        if password is not None:
            raise ReleaseError("SIGN_PASSWORD is set, but SIGN_PFX is not: name the certificate "
                               "(make release SIGN_PFX=cert.pfx), or unset SIGN_PASSWORD to sign with "
                               "the test certificate")
        test_pfx, _ = signing.test_certificate(signing_dir)
        return signing.Signer(test_pfx, "", timestamp_url), True
    if not pfx:
        raise ReleaseError("SIGN_PFX is empty: name the certificate (make release SIGN_PFX=cert.pfx), "
                           "or leave SIGN_PFX out to sign with the test certificate")
    if password is None:
        raise ReleaseError(f"SIGN_PASSWORD is not set: export the password of {pfx} "
                           "(read -rs SIGN_PASSWORD && export SIGN_PASSWORD)")
    return signing.Signer(pfx, password, timestamp_url), False


def sign_programs(signer, builds, files):
    for arch, built, installed in PROGRAMS:
        source = builds[arch] / built
        if not source.is_file():
            raise ReleaseError(f"{source} is missing: build it first "
                               "(make release builds it before it runs this, and so does make test)")
        target = files / installed
        target.parent.mkdir(parents=True, exist_ok=True)
        signer.sign(source, target)
        say(f"signed {installed}")


def pack_package(signer, version, work, files):
    unsigned = work / UNSIGNED_PACKAGE
    pack_msix.write_zip(unsigned, pack_msix.package_parts(pack_msix.HERE, version, signer.subject))
    signer.sign(unsigned, files / INSTALLED_PACKAGE, hashed=False)
    reproducible.pin_entry_time(files / INSTALLED_PACKAGE, pack_msix.SIGNATURE)
    with signer.trust_anchors() as anchors:
        faults = check_msix.check(files / INSTALLED_PACKAGE, anchors)
    if faults:
        raise ReleaseError("the signed package does not hold: " + "; ".join(faults))
    say(f"packed and signed the package, publisher {signer.subject}")


def build_msis(signer, version, files, x86_build, work, staging):
    for built in sorted(build_msi.build(work / UNSIGNED_MSIS, files, x86_build, version)):
        finish_msi.finish(built, files)
        signer.sign(built, staging / built.name)
        say(f"signed {built.name}")


def release(builds, out, work, signing_dir):
    version = product_version.read_version()
    epoch = reproducible.settle_environment()
    signer, testing = signer_from_environment(signing_dir)
    say(f"version {version}, signing as {signer.subject}" + (" (TEST CERTIFICATE)" if testing else ""))
    if not signer.timestamp_url:
        say("no SIGN_TIMESTAMP_URL: the signatures carry no time stamp, so Windows rejects them once the "
            f"certificate ends, on {signing.utc(signer.not_after)}")
    shutil.rmtree(work, ignore_errors=True)
    files = work / "files"
    files.mkdir(parents=True)
    # On the file system of --out, which --work need not share, so that the finished
    # release can replace the last one in one rename.
    staging = out.with_name(out.name + ".staging")
    shutil.rmtree(staging, ignore_errors=True)
    staging.mkdir(parents=True)
    try:
        sign_programs(signer, builds, files)
        pack_package(signer, version, work, files)
        package = f"Lorvane-{product_version.four_part(version)}.msix"
        shutil.copyfile(files / INSTALLED_PACKAGE, staging / package)
        # The cabinets keep each file's modification time.
        reproducible.pin_file_times(files, epoch)
        build_msis(signer, version, files, builds["x86"], work, staging)
        if testing:
            (staging / TEST_CERTIFICATE).write_text(signer.certificate_pem)
        programs = {installed: builds[arch] / built for arch, built, installed in PROGRAMS}
        unsigned = {**programs, package: work / UNSIGNED_PACKAGE,
                    **{msi.name: msi for msi in (work / UNSIGNED_MSIS).glob("*.msi")}}
        release_records.write_records(staging, version, files, unsigned, programs)
    except BaseException:
        shutil.rmtree(staging, ignore_errors=True)
        raise

    # The finished release replaces the last one at once.
    previous = out.with_name(out.name + ".previous")
    shutil.rmtree(previous, ignore_errors=True)
    if out.exists():
        out.rename(previous)
    staging.rename(out)
    shutil.rmtree(previous, ignore_errors=True)
    for made in sorted(out.iterdir()):
        print(made)
    if testing:
        print(TEST_WARNING, file=sys.stderr)


def check_certificate(signing_dir):
    signer, testing = signer_from_environment(signing_dir)
    say(f"the certificate of {signer.subject}" + (" (TEST CERTIFICATE)" if testing else "") +
        f" can sign until {signing.utc(signer.not_after)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("builds", type=pathlib.Path, nargs="*", metavar="BUILD", help="the x86 and the x64 build")
    parser.add_argument("--check-certificate", action="store_true",
                        help="check the certificate the environment names, and stop")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "build" / "release")
    parser.add_argument("--work", type=pathlib.Path, default=ROOT / "build" / "release-work")
    parser.add_argument("--signing", type=pathlib.Path, default=ROOT / "build" / "signing",
                        help="where the test certificate is kept")
    options = parser.parse_args()
    if len(options.builds) != (0 if options.check_certificate else 2):
        parser.error("name the x86 build and the x64 build" if not options.check_certificate
                     else "--check-certificate takes no build")
    try:
        if options.check_certificate:
            check_certificate(options.signing.resolve())
            return
        builds = {"x86": options.builds[0].resolve(), "x64": options.builds[1].resolve()}
        release(builds, options.out.resolve(), options.work.resolve(), options.signing.resolve())
    except (ReleaseError, signing.SigningError, pack_msix.PackError, product_version.VersionError,
            reproducible.ReproducibleError, pe_version.PeError, *build_msi.ERRORS, *release_records.ERRORS) as error:
        sys.exit(f"release: {error}\nrelease: stopped; nothing was put into {options.out}")


if __name__ == "__main__":
    main()
