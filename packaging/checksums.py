"""SHA-256 sums in the form sha256sum -c reads: one "HASH  NAME" line a file."""
import hashlib
import pathlib


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as opened:
        for block in iter(lambda: opened.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def write_sums(path, files):
    """Writes the sums of FILES ({name: path}), sorted by name, to PATH."""
    lines = [f"{sha256(source)}  {name}\n" for name, source in sorted(files.items())]
    pathlib.Path(path).write_text("".join(lines))


def folder_files(folder, leave_out=()):
    """{name with /: path} of every file below FOLDER but those named in LEAVE_OUT."""
    folder = pathlib.Path(folder)
    return {path.relative_to(folder).as_posix(): path for path in sorted(folder.rglob("*"))
            if path.is_file() and path.relative_to(folder).as_posix() not in leave_out}
