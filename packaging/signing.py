"""Authenticode signing on Linux: the certificate in a .pfx file, checked before
anything is signed, and osslsigncode signing with it.

The password goes to openssl and osslsigncode through a pipe, never on a command line,
so that neither a process list nor a build log shows it.
"""
import os
import pathlib
import re
import subprocess

TEST_SUBJECT = "/C=US/O=Kestrane Software/CN=Kestrane Software (test)"
TEST_DAYS = 30
# A test certificate this close to its end is made afresh.
TEST_MARGIN_SECONDS = 24 * 3600


class SigningError(Exception):
    """The certificate cannot sign, or signing failed; the message names the cause."""


def with_password(password, command, place):
    """Runs COMMAND with the password readable at the path or argument PLACE returns for
    a file descriptor: ("fd:N" for openssl, "/dev/fd/N" for osslsigncode)."""
    read_end, write_end = os.pipe()
    try:
        # Both read a line; an empty one is an empty password.
        os.write(write_end, (password or "").encode() + b"\n")
        os.close(write_end)
        write_end = None
        full = [word.replace("{password}", place(read_end)) for word in command]
        return subprocess.run(full, pass_fds=(read_end,), capture_output=True, text=True)
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)


def windows_subject(certificate_pem):
    """The certificate's subject as Windows prints it, which a package's Publisher must
    equal: most significant part last, ", " between parts, ST as S, and a value that
    holds one of , + = " < > # ; or blanks at its ends in quotes, with " doubled."""
    printed = subprocess.run(
        ["openssl", "x509", "-noout", "-subject", "-nameopt", "sname,sep_multiline,dn_rev,utf8,-esc_msb"],
        input=certificate_pem, capture_output=True, text=True, check=True,
    ).stdout
    parts = []
    for line in printed.splitlines()[1:]:
        name, _, value = line.lstrip().partition("=")
        if re.search(r'[,+="<>#;\n]', value) or value != value.strip():
            value = '"' + value.replace('"', '""') + '"'
        parts.append(f"{'S' if name == 'ST' else name}={value}")
    return ", ".join(parts)


def has_code_signing_usage(certificate_pem):
    usage = subprocess.run(
        ["openssl", "x509", "-noout", "-ext", "extendedKeyUsage"],
        input=certificate_pem, capture_output=True, text=True,
    ).stdout
    return "Code Signing" in usage


class Signer:
    """A code-signing certificate with its key, checked to be one."""

    def __init__(self, pfx, password=None, timestamp_url=None):
        self.pfx = pathlib.Path(pfx)
        self.password = password or ""
        self.timestamp_url = timestamp_url
        self.certificate_pem = self._read_certificate()
        if not has_code_signing_usage(self.certificate_pem):
            raise SigningError(f"the certificate in {self.pfx} has no code-signing usage (extended key usage "
                               "codeSigning): Windows does not accept it for Authenticode")
        self.subject = windows_subject(self.certificate_pem)

    def _read_certificate(self):
        try:
            with open(self.pfx, "rb"):
                pass
        except OSError as error:
            raise SigningError(f"SIGN_PFX {self.pfx} cannot be read: {error.strerror}") from None
        command = ["openssl", "pkcs12", "-in", str(self.pfx), "-nokeys", "-clcerts", "-passin", "{password}"]
        done = with_password(self.password, command, lambda fd: f"fd:{fd}")
        if done.returncode != 0 and "unsupported" in done.stderr:
            # A .pfx exported by older Windows uses ciphers that OpenSSL 3 keeps apart.
            done = with_password(self.password, command + ["-legacy"], lambda fd: f"fd:{fd}")
        if done.returncode != 0:
            if re.search(r"invalid password|mac verify", done.stderr, re.I):
                raise SigningError(f"SIGN_PASSWORD does not open {self.pfx}: wrong password")
            raise SigningError(f"{self.pfx} is not a PKCS#12 file that openssl can read: "
                               f"{done.stderr.strip().splitlines()[0] if done.stderr.strip() else 'no reason given'}")
        found = re.search(r"-----BEGIN CERTIFICATE-----.*?-----END CERTIFICATE-----\n", done.stdout, re.S)
        if not found:
            raise SigningError(f"{self.pfx} holds no certificate with its key")
        return found.group()

    def sign(self, source, target, hashed=True):
        """Signs SOURCE into TARGET. A package takes its hash algorithm from its block
        map, so HASHED is false for one."""
        command = ["osslsigncode", "sign", "-pkcs12", str(self.pfx), "-readpass", "{password}"]
        if hashed:
            command += ["-h", "sha256"]
        if self.timestamp_url:
            command += ["-ts", self.timestamp_url]
        # The signing time the signature claims: the release's, not the clock's.
        if "SOURCE_DATE_EPOCH" in os.environ:
            command += ["-time", os.environ["SOURCE_DATE_EPOCH"]]
        # osslsigncode refuses to overwrite, and a rebuild signs into the same place.
        pathlib.Path(target).unlink(missing_ok=True)
        done = with_password(self.password, command + ["-in", str(source), "-out", str(target)],
                             lambda fd: f"/dev/fd/{fd}")
        if done.returncode != 0:
            reason = (done.stderr or done.stdout).strip()
            raise SigningError(f"osslsigncode could not sign {source}: {reason}")


def test_certificate(folder):
    """A throwaway code-signing certificate in FOLDER, made afresh when there is none or
    it ends within a day: (the .pfx without a password, the certificate as PEM)."""
    folder = pathlib.Path(folder)
    key, certificate, pfx = folder / "test-signing.key", folder / "test-signing.pem", folder / "test-signing.pfx"
    if pfx.is_file() and certificate.is_file() and subprocess.run(
            ["openssl", "x509", "-in", str(certificate), "-noout", "-checkend", str(TEST_MARGIN_SECONDS)],
            capture_output=True).returncode == 0:
        return pfx, certificate
    folder.mkdir(parents=True, exist_ok=True)
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:3072", "-nodes", "-keyout", str(key), "-out", str(certificate),
         "-days", str(TEST_DAYS), "-subj", TEST_SUBJECT,
         "-addext", "extendedKeyUsage=codeSigning", "-addext", "basicConstraints=CA:FALSE",
         "-addext", "keyUsage=digitalSignature"],
        check=True, capture_output=True,
    )
    subprocess.run(["openssl", "pkcs12", "-export", "-inkey", str(key), "-in", str(certificate), "-out", str(pfx),
                    "-passout", "pass:"], check=True, capture_output=True)
    return pfx, certificate
