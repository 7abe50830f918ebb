"""What a release says about itself, beside its signed files: the bill of materials, the
winget manifests and the checksums of every file, before signing and after."""
from . import bom, checksums, winget
from .msi import finish_msi

# What stops the records, each with its reason.
ERRORS = (bom.BomError, winget.WingetError, finish_msi.FinishError)

SUMS = "SHA256SUMS"
UNSIGNED_SUMS = "SHA256SUMS.unsigned"
WINGET_FOLDER = "winget"
# Each program's link map, beside it in its build.
LINK_MAP_SUFFIX = ".map"


def write_records(release, version, files, unsigned, programs):
    """Adds the records to RELEASE, the folder that holds the signed MSIs and the Windows
    11 package. FILES holds the signed files as installed; UNSIGNED is {name: file} of
    everything signed, before signing (the programs by their installed names);
    PROGRAMS is {installed name: the program in its build}."""
    msis = sorted(release.glob("*.msi"))
    contents = []
    for msi in msis:
        installed = finish_msi.installed_files(msi, files).values()
        contents.append((msi, {path.relative_to(files).as_posix(): path for path in installed}))
    linked = {installed: program.with_name(program.name + LINK_MAP_SUFFIX) for installed, program in programs.items()}
    bom.write_bom(release / f"LVShellExt-{version}.cdx.json", version, contents, sorted(release.glob("*.msix")), linked)
    installers = [(msi, finish_msi.package_arch(msi), dict(finish_msi.table(msi, "Property"))) for msi in msis]
    winget.write_manifests(release / WINGET_FOLDER, version, installers)
    checksums.write_sums(release / UNSIGNED_SUMS, unsigned)
    checksums.write_sums(release / SUMS, checksums.folder_files(release, leave_out={SUMS}))
