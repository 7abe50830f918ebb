"""Certificates for the release's tests, made with openssl in the test's own temporary
folder: a key and its certificate, of the usage and the period asked for, issued by
itself or by another certificate made here, and the .pfx that holds both.

openssl 3.0's req and x509 take only a number of days from now; openssl ca sets any
notBefore and notAfter, past or future, and signs with itself (-selfsign) or a CA."""
import collections
import pathlib
import subprocess
import time

DAY = 24 * 3600

CA_CONFIG = """\
[ca]
default_ca = tests
[tests]
database = {folder}/index.txt
new_certs_dir = {folder}
serial = {folder}/serial
default_md = sha256
policy = anything
copy_extensions = copy
unique_subject = no
[anything]
commonName = supplied
"""

Made = collections.namedtuple("Made", "pfx pem key")


def stamp(seconds):
    return time.strftime("%Y%m%d%H%M%SZ", time.gmtime(seconds))


def certificate(folder, name, subject=None, usage="codeSigning", password="", period=None, issuer=None,
                authority=False, chain=()):
    """NAME.pfx, NAME.pem and NAME.key in FOLDER: a certificate valid for PERIOD (its
    notBefore and notAfter as openssl writes them, YYYYMMDDHHMMSSZ; from yesterday to
    the day after tomorrow without one), issued by ISSUER (a Made) or by itself. An
    AUTHORITY can issue others; CHAIN lists the issuers the .pfx carries beside it."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    key, request, pem, pfx = (folder / f"{name}.{suffix}" for suffix in ("key", "csr", "pem", "pfx"))
    config = folder / "ca.cnf"
    if not config.exists():
        config.write_text(CA_CONFIG.format(folder=folder))
        (folder / "index.txt").touch()
    extensions = (["basicConstraints=critical,CA:TRUE", "keyUsage=keyCertSign"] if authority else
                  [f"extendedKeyUsage={usage}", "keyUsage=digitalSignature", "basicConstraints=CA:FALSE"])
    subprocess.run(["openssl", "req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", str(key), "-out",
                    str(request), "-subj", subject or f"/C=US/ST=Oregon/O=Vendor {name}/CN=Vendor {name}",
                    *(word for extension in extensions for word in ("-addext", extension))],
                   check=True, capture_output=True)
    now = time.time()
    start, end = period or (stamp(now - DAY), stamp(now + 2 * DAY))
    signed_by = ["-cert", str(issuer.pem), "-keyfile", str(issuer.key)] if issuer else ["-selfsign", "-keyfile", str(key)]
    subprocess.run(["openssl", "ca", "-batch", "-config", str(config), "-notext", "-rand_serial", "-preserveDN",
                    "-startdate", start, "-enddate", end,
                    *signed_by, "-in", str(request), "-out", str(pem)], check=True, capture_output=True)
    chain_file = folder / f"{name}.chain.pem"
    chain_file.write_text("".join(pathlib.Path(made.pem).read_text() for made in chain))
    subprocess.run(["openssl", "pkcs12", "-export", "-inkey", str(key), "-in", str(pem), "-out", str(pfx),
                    "-passout", f"pass:{password}", *(["-certfile", str(chain_file)] if chain else [])],
                   check=True, capture_output=True)
    return Made(pfx, pem, key)
