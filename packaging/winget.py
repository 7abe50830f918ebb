"""The release's winget manifests: the three files of a multi-file manifest (version,
installer, default locale) for packaging/publisher.py's identifier, with an installer
for each signed MSI and scope, and the codes Windows Installer registers read from the
packages themselves."""
import json
import os
import re
import sys

from . import checksums, product_version, publisher

MANIFEST_VERSION = "1.12.0"
SCHEMA = "https://aka.ms/winget-manifest.{kind}.{version}.schema.json"
# Where the vendor will publish the release; without RELEASE_URL, a name that cannot
# resolve stands in and says what is missing.
PLACEHOLDER_URL = "https://release-url-not-set.invalid"
RELEASE_URL_FORM = re.compile(r"^https?://\S+$", re.I)

# The install for every user and the install for the user alone of the dual-purpose
# packages: winget adds no ALLUSERS itself, and the per-user install needs no elevation.
SCOPES = (
    ("machine", "ALLUSERS=1", "elevationRequired"),
    ("user", 'ALLUSERS=""', "elevationProhibited"),
)


class WingetError(Exception):
    """RELEASE_URL is not a web address."""


def scalar(text):
    """A YAML scalar, double-quoted (JSON's form of a text is YAML's), so that no reader
    takes a hash of digits or a version for a number."""
    return json.dumps(text)


def yaml_lines(value, indent=""):
    lines = []
    for key, item in value.items():
        if isinstance(item, dict):
            lines += [f"{indent}{key}:"] + yaml_lines(item, indent + "  ")
        elif isinstance(item, list):
            lines.append(f"{indent}{key}:")
            for element in item:
                if isinstance(element, dict):
                    inner = yaml_lines(element, indent + "  ")
                    lines += [indent + "- " + inner[0][len(indent) + 2 :]] + inner[1:]
                else:
                    lines.append(f"{indent}- {scalar(element)}")
        else:
            lines.append(f"{indent}{key}: {scalar(item)}")
    return lines


def manifest_text(kind, fields):
    header = [f"# The winget {kind} manifest of this release, made by packaging/release.py.",
              f"# yaml-language-server: $schema={SCHEMA.format(kind=kind, version=MANIFEST_VERSION)}", ""]
    return "\n".join(header + yaml_lines(fields)) + "\n"


def release_url():
    """RELEASE_URL without its last /, or the placeholder with a warning."""
    given = os.environ.get("RELEASE_URL", "").strip()
    if not given:
        print(f"release: RELEASE_URL is not set: the winget manifests download from {PLACEHOLDER_URL}/. "
              "Name the folder the release will be published in (make release RELEASE_URL=https://...) "
              "before submitting them.", file=sys.stderr)
        return PLACEHOLDER_URL
    if not RELEASE_URL_FORM.match(given):
        raise WingetError(f"RELEASE_URL is {given!r}, not an http or https address of the release's folder")
    return given.rstrip("/")


def installers(packages, url):
    """One installer for each package and scope. PACKAGES: [(path, arch, properties)]."""
    entries = []
    for path, arch, properties in packages:
        for scope, switches, elevation in SCOPES:
            entries.append({
                "Architecture": arch,
                "Scope": scope,
                "InstallerUrl": f"{url}/{path.name}",
                "InstallerSha256": checksums.sha256(path).upper(),
                "InstallerSwitches": {"Custom": switches},
                "ElevationRequirement": elevation,
                "ProductCode": properties["ProductCode"],
                "AppsAndFeaturesEntries": [{
                    "DisplayName": properties["ProductName"],
                    "Publisher": properties["Manufacturer"],
                    "DisplayVersion": properties["ProductVersion"],
                    "ProductCode": properties["ProductCode"],
                    "UpgradeCode": properties["UpgradeCode"],
                    "InstallerType": "msi",
                }],
            })
    return entries


def write_manifests(folder, version, packages):
    """Writes the three manifests into FOLDER for the signed PACKAGES
    ([(path, arch, {Property: Value} of its Property table)])."""
    names = product_version.read_names()
    common = {"PackageIdentifier": publisher.WINGET_IDENTIFIER, "PackageVersion": version}
    manifests = {
        "version": {**common, "DefaultLocale": publisher.WINGET_LOCALE},
        "installer": {**common, "InstallerType": "msi", "UpgradeBehavior": "install",
                      "Installers": installers(packages, release_url())},
        "defaultLocale": {
            **common,
            "PackageLocale": publisher.WINGET_LOCALE,
            "Publisher": names["Manufacturer"],
            "PublisherUrl": publisher.ABOUT_URL,
            "PublisherSupportUrl": publisher.SUPPORT_URL,
            "PackageName": names["Title"],
            "PackageUrl": publisher.ABOUT_URL,
            "License": publisher.LICENSE,
            "LicenseUrl": publisher.LICENSE_URL,
            "Copyright": names["Copyright"],
            "ShortDescription": publisher.SHORT_DESCRIPTION,
            "Description": publisher.DESCRIPTION,
            "Tags": list(publisher.TAGS),
        },
    }
    file_names = {"version": f"{publisher.WINGET_IDENTIFIER}.yaml",
                  "installer": f"{publisher.WINGET_IDENTIFIER}.installer.yaml",
                  "defaultLocale": f"{publisher.WINGET_IDENTIFIER}.locale.{publisher.WINGET_LOCALE}.yaml"}
    folder.mkdir(parents=True, exist_ok=True)
    for kind, fields in manifests.items():
        (folder / file_names[kind]).write_text(manifest_text(kind, {**fields, "ManifestType": kind,
                                                                    "ManifestVersion": MANIFEST_VERSION}))
