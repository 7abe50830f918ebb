"""packaging.release as make release runs it, from the two builds (LV_X86_BUILD and
LV_X64_BUILD), for the release's tests."""
import os
import pathlib
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[2]
# Run in SOURCE.
RELEASE = [sys.executable, "-m", "packaging.release"]


def run_release(out, work, environment, check_only=False):
    """The release into OUT, or with CHECK_ONLY only its check of the certificate, as make
    release runs it before the builds; with the certificate, the time and the release's
    address that ENVIRONMENT gives, and none of this process's."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("SIGN_") and name not in ("SOURCE_DATE_EPOCH", "RELEASE_URL")}
    env.update(environment)
    what = ["--check-certificate"] if check_only else [os.environ["LV_X86_BUILD"], os.environ["LV_X64_BUILD"]]
    return subprocess.run(
        [*RELEASE, *what, "--out", str(out), "--work", str(work / "release-work"), "--signing", str(work / "signing")],
        cwd=SOURCE, capture_output=True, text=True, env=env)
