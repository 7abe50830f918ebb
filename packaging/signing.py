"""Authenticode signing on Linux: the certificate in a .pfx file, checked before
anything is signed, osslsigncode signing with it, and every signature verified against
the certificate's own chain once it is written.

The password goes to openssl and osslsigncode through a pipe, never on a command line,
so that neither a process list nor a build log shows it.
"""
import contextlib
import os
import pathlib
import re
import ssl
import subprocess
import tempfile
import time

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


def validity(certificate_pem):
    """The certificate's notBefore and notAfter, in seconds since the epoch."""
    printed = subprocess.run(["openssl", "x509", "-noout", "-startdate", "-enddate"],
                             input=certificate_pem, capture_output=True, text=True, check=True).stdout
    dates = dict(line.partition("=")[::2] for line in printed.splitlines())
    return ssl.cert_time_to_seconds(dates["notBefore"]), ssl.cert_time_to_seconds(dates["notAfter"])


def utc(seconds):
    return time.strftime("%Y-%m-%d %H:%M:%S UTC", time.gmtime(seconds))


# What osslsigncode verify prints for every failure, beside the reason itself.
VERIFY_SUMMARY = re.compile(r"^(Signature verification: failed|Failed|PKCS7_verify error|"
                            r"Failed signing certificate chain retrieved from the signature:)$")


def verify_signature(path, ca_file=None):
    """osslsigncode verify of the file at PATH against the trusted certificates in
    CA_FILE (osslsigncode's default, the system's roots, without one): None when the
    signature holds, otherwise osslsigncode's reasons."""
    command = ["osslsigncode", "verify", "-in", str(path)]
    if ca_file:
        command += ["-CAfile", str(ca_file)]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode == 0 and re.search(r"(?m)^Signature verification: ok$", done.stdout):
        return None
    lines = [line.strip() for line in done.stdout.splitlines()]
    reasons = [line for line in lines if re.search(r"error|fail", line, re.I) and not VERIFY_SUMMARY.match(line)]
    return "; ".join(dict.fromkeys(reasons)) or (done.stderr.strip() or "osslsigncode verify failed")


def has_code_signing_usage(certificate_pem):
    usage = subprocess.run(
        ["openssl", "x509", "-noout", "-ext", "extendedKeyUsage"],
        input=certificate_pem, capture_output=True, text=True,
    ).stdout
    return "Code Signing" in usage


PEM_CERTIFICATE = re.compile(r"-----BEGIN CERTIFICATE-----.*?-----END CERTIFICATE-----\n", re.S)


class Signer:
    """A code-signing certificate with its key, checked to be one that Windows accepts
    today."""

    def __init__(self, pfx, password="", timestamp_url=None):
        self.pfx = pathlib.Path(pfx)
        self.password = password
        self.timestamp_url = timestamp_url
        try:
            with open(self.pfx, "rb"):
                pass
        except OSError as error:
            raise SigningError(f"SIGN_PFX {self.pfx} cannot be read: {error.strerror}") from None
        found = PEM_CERTIFICATE.search(self._read_certificates("-clcerts"))
        if not found:
            raise SigningError(f"{self.pfx} holds no certificate with its key")
        self.certificate_pem = found.group()
        # The issuers the .pfx carries, up to its root where it holds one.
        self.chain_pem = "".join(PEM_CERTIFICATE.findall(self._read_certificates("-cacerts")))
        if not has_code_signing_usage(self.certificate_pem):
            raise SigningError(f"the certificate in {self.pfx} has no code-signing usage (extended key usage "
                               "codeSigning): Windows does not accept it for Authenticode")
        self.not_before, self.not_after = validity(self.certificate_pem)
        period = f"valid from {utc(self.not_before)} to {utc(self.not_after)}"
        now = time.time()
        if now < self.not_before:
            raise SigningError(f"the certificate in {self.pfx} is not valid yet: it is {period}")
        if now >= self.not_after:
            raise SigningError(f"the certificate in {self.pfx} has expired: it was {period}")
        self.subject = windows_subject(self.certificate_pem)

    def _read_certificates(self, which):
        command = ["openssl", "pkcs12", "-in", str(self.pfx), "-nokeys", which, "-passin", "{password}"]
        done = with_password(self.password, command, lambda fd: f"fd:{fd}")
        if done.returncode != 0 and "unsupported" in done.stderr:
            # A .pfx exported by older Windows uses ciphers that OpenSSL 3 keeps apart.
            done = with_password(self.password, command + ["-legacy"], lambda fd: f"fd:{fd}")
        if done.returncode != 0:
            if re.search(r"invalid password|mac verify", done.stderr, re.I):
                raise SigningError(f"SIGN_PASSWORD does not open {self.pfx}: wrong password")
            raise SigningError(f"{self.pfx} is not a PKCS#12 file that openssl can read: "
                               f"{done.stderr.strip().splitlines()[0] if done.stderr.strip() else 'no reason given'}")
        return done.stdout

    @contextlib.contextmanager
    def trust_anchors(self):
        """A file, for as long as the block runs, of what the signatures must verify
        against: the certificate and the issuers its .pfx carries (a self-made or test
        certificate is its own root), and the roots this machine trusts."""
        system_roots = ssl.get_default_verify_paths().cafile
        with tempfile.NamedTemporaryFile("w", prefix="trust-", suffix=".pem") as anchors:
            anchors.write(self.certificate_pem + self.chain_pem)
            if system_roots:
                anchors.write(pathlib.Path(system_roots).read_text())
            anchors.flush()
            yield anchors.name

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
        with self.trust_anchors() as anchors:
            failure = verify_signature(target, anchors)
        if failure:
            raise SigningError(f"the signature of {target} does not verify against the certificate's chain "
                               f"(osslsigncode verify): {failure}")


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
