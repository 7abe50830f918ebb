"""Builds the release of one commit twice, in two fresh clones, and compares them.

    python3 -m packaging.reproduce [--work DIR] [--jobs N] [--template WINE_TEMPLATE] [--keep]

clones the checked-out commit (HEAD: changes not yet committed are not part of it)
into two folders of --work (build/reproduce) whose paths differ in length, runs
make release in each, one after the other, under other time zones and umasks, both
signed with one test certificate and neither given SOURCE_DATE_EPOCH, and compares
every file of the two releases byte for byte: build/release, build/release-work and
the unsigned programs of both builds. A file that differs is named with the offset of
its first differing byte; the exit status is 0 only when every file is the same.

--template names a Wine prefix made by tools/wine-prefix.sh that the clones share
(through hard links) instead of making their own: server_rows runs in it, and
nothing of the prefix goes into the release.
"""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import time

from . import release, signing

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent

# Each clone: its folder below --work, its time zone and its umask. The second
# folder's path is longer, so that no path or name length can hide in the output.
CLONES = (
    ("a/LVShellExt", "UTC", 0o022),
    ("second-clone/in/a/deeper/folder/LVShellExt-elsewhere", "Pacific/Kiritimati", 0o002),
)
# What a release is made of, below a clone.
COMPARED_FOLDERS = ("build/release", "build/release-work")
UNSIGNED_PROGRAMS = tuple(f"build/{arch}/{built}" for arch, built, _ in release.PROGRAMS)


def say(text):
    print(f"reproduce: {text}", flush=True)


def git(*arguments, cwd=ROOT):
    return subprocess.run(["git", *arguments], cwd=cwd, check=True, capture_output=True, text=True).stdout.strip()


def first_difference(one, other):
    """The offset of the first byte in which two byte strings differ, or None."""
    for offset, (left, right) in enumerate(zip(one, other)):
        if left != right:
            return offset
    return None if len(one) == len(other) else min(len(one), len(other))


def release_files(clone):
    files = {}
    for folder in COMPARED_FOLDERS:
        for path in sorted((clone / folder).rglob("*")):
            if path.is_file():
                files[str(path.relative_to(clone))] = path
    for name in UNSIGNED_PROGRAMS:
        files[name] = clone / name
    return files


def compare(first, second):
    """Prints one line for each file of either release; gives the number that differ."""
    one, other = release_files(first), release_files(second)
    differing = 0
    for name in sorted(one.keys() | other.keys()):
        if name not in other or name not in one or not one[name].is_file() or not other[name].is_file():
            first = name in one and one[name].is_file()
            print(f"  MISSING  {name}: only in the {'first' if first else 'second'} build")
            differing += 1
            continue
        left, right = one[name].read_bytes(), other[name].read_bytes()
        offset = first_difference(left, right)
        if offset is None:
            print(f"  same     {name} ({len(left)} bytes)")
        else:
            print(f"  DIFFERS  {name}: first at byte {offset} (0x{offset:x}); {len(left)} and {len(right)} bytes")
            differing += 1
    return differing


def clone_and_release(commit, folder, zone, umask, jobs, pfx, template, log):
    subprocess.run(["git", "clone", "--quiet", "--no-checkout", "--shared", str(ROOT), str(folder)], check=True)
    git("checkout", "--quiet", "--detach", commit, cwd=folder)
    if template:
        seeded = folder / "build" / "x86" / "wine-template"
        subprocess.run([str(ROOT / "tools" / "wine-prefix-copy.sh"), str(template), str(seeded)], check=True)
        shutil.copyfile(template / ".ready", seeded / ".ready")
    environment = {name: value for name, value in os.environ.items()
                   if not name.startswith("SIGN_") and name not in ("SOURCE_DATE_EPOCH", "RELEASE_URL", "MAKEFLAGS")}
    # The test certificate's key has no password.
    environment.update({"SIGN_PFX": str(pfx), "SIGN_PASSWORD": "", "TZ": zone})
    started = time.monotonic()
    with open(log, "w") as output:
        done = subprocess.run(["make", "release", f"JOBS={jobs}"], cwd=folder, env=environment, stdout=output,
                              stderr=subprocess.STDOUT, preexec_fn=lambda: os.umask(umask))
    seconds = time.monotonic() - started
    if done.returncode != 0:
        tail = log.read_text(errors="replace").splitlines()[-30:]
        sys.exit("reproduce: make release failed in {}:\n{}".format(folder, "\n".join(tail)))
    say(f"built {folder} (TZ={zone}, umask {umask:03o}) in {seconds:.0f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--work", type=pathlib.Path, default=ROOT / "build" / "reproduce")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--template", type=pathlib.Path, help="a Wine template prefix for the clones to share")
    parser.add_argument("--keep", action="store_true", help="keep the clones")
    options = parser.parse_args()

    commit = git("rev-parse", "HEAD")
    say(f"commit {commit}")
    if git("status", "--porcelain", "--untracked-files=no"):
        say("the working tree has changes that are not committed: they are not part of the comparison")
    work = options.work.resolve()
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    pfx, _ = signing.test_certificate(work / "signing")
    started = time.monotonic()
    clones = []
    for index, (name, zone, umask) in enumerate(CLONES, 1):
        folder = work / name
        folder.parent.mkdir(parents=True, exist_ok=True)
        clone_and_release(commit, folder, zone, umask, options.jobs, pfx,
                          options.template.resolve() if options.template else None, work / f"build-{index}.log")
        clones.append(folder)
    say(f"both builds took {time.monotonic() - started:.0f} s; comparing")
    differing = compare(*clones)
    if not options.keep:
        shutil.rmtree(work, ignore_errors=True)
    if differing:
        sys.exit(f"reproduce: {differing} files differ between the two builds of {commit}")
    say(f"the two builds of {commit} are the same, byte for byte")


if __name__ == "__main__":
    main()
