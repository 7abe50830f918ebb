"""The one time a release carries: SOURCE_DATE_EPOCH, the commit's time unless the
environment gives another, wherever a tool would write the time it ran."""
import datetime
import os
import pathlib
import re
import struct
import subprocess
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
# The earliest time a zip header can hold, for a package packed outside a release.
ZIP_EPOCH = datetime.datetime(1980, 1, 1, tzinfo=datetime.timezone.utc)
ZIP_LAST = datetime.datetime(2107, 12, 31, 23, 59, 58, tzinfo=datetime.timezone.utc)
LOCAL_HEADER, CENTRAL_HEADER = b"PK\x03\x04", b"PK\x01\x02"
# Where a header keeps its modification time and date.
LOCAL_TIME_OFFSET, CENTRAL_TIME_OFFSET = 10, 12


class ReproducibleError(Exception):
    """No time to build with (SOURCE_DATE_EPOCH is not a number, or there is no commit), or
    a package whose headers are not where its directory says."""


def source_date_epoch():
    """SOURCE_DATE_EPOCH from the environment, or the time of the checked-out commit."""
    given = os.environ.get("SOURCE_DATE_EPOCH")
    if given is not None:
        if not re.fullmatch(r"\d+", given):
            raise ReproducibleError(f"SOURCE_DATE_EPOCH is {given!r}, not a number of seconds since 1970")
        return int(given)
    done = subprocess.run(["git", "log", "-1", "--format=%ct"], cwd=ROOT, capture_output=True, text=True)
    if done.returncode != 0 or not done.stdout.strip().isdigit():
        raise ReproducibleError(f"{ROOT} is not a git checkout with a commit: "
                                "set SOURCE_DATE_EPOCH to the sources' time")
    return int(done.stdout.strip())


def settle_environment():
    """Gives this process and every tool it runs the release's time and UTC (wixl and
    msibuild turn times into local ones); returns the time."""
    epoch = source_date_epoch()
    os.environ["SOURCE_DATE_EPOCH"] = str(epoch)
    os.environ["TZ"] = "UTC"
    return epoch


def zip_time():
    """(time, date) of SOURCE_DATE_EPOCH in UTC as a zip header holds them, within the
    years it can hold; 1980-01-01 without SOURCE_DATE_EPOCH."""
    given = os.environ.get("SOURCE_DATE_EPOCH")
    moment = ZIP_EPOCH if given is None else datetime.datetime.fromtimestamp(int(given), datetime.timezone.utc)
    moment = min(max(moment, ZIP_EPOCH), ZIP_LAST)
    return (moment.hour << 11 | moment.minute << 5 | moment.second // 2,
            (moment.year - 1980) << 9 | moment.month << 5 | moment.day)


def pin_file_times(folder, epoch):
    """Every file below FOLDER modified at EPOCH, as a cabinet records it."""
    for path in sorted(pathlib.Path(folder).rglob("*")):
        os.utime(path, (epoch, epoch), follow_symlinks=False)


def pin_entry_time(package, name):
    """Writes zip_time() into the local and central headers of the entry NAME: osslsigncode
    dates the signature it adds to a package with the clock. No digest covers that entry's
    headers, so the signature stays valid."""
    path = pathlib.Path(package)
    data = bytearray(path.read_bytes())
    with zipfile.ZipFile(path) as opened:
        local = opened.getinfo(name).header_offset
        central, count = opened.start_dir, len(opened.infolist())
    encoded = name.encode("utf-8")
    stamp = struct.pack("<HH", *zip_time())
    if data[local : local + 4] != LOCAL_HEADER or data[local + 30 : local + 30 + len(encoded)] != encoded:
        raise ReproducibleError(f"{path}: no local header of {name} where the central directory says")
    data[local + LOCAL_TIME_OFFSET : local + LOCAL_TIME_OFFSET + 4] = stamp
    for _ in range(count):
        if data[central : central + 4] != CENTRAL_HEADER:
            raise ReproducibleError(f"{path}: the central directory is not where the end record says")
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, central + 28)
        if data[central + 46 : central + 46 + name_length] == encoded:
            data[central + CENTRAL_TIME_OFFSET : central + CENTRAL_TIME_OFFSET + 4] = stamp
        central += 46 + name_length + extra_length + comment_length
    path.write_bytes(bytes(data))
