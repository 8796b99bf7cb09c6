#!/usr/bin/env python3
"""Makes the relative links of the installed Markdown documents name the files as installed.

    installed-doc-links.py DEBIAN_DIR

Run after dh_compress on every package's doc folder (DEBIAN_DIR/PACKAGE/usr/share/doc/PACKAGE).
In the source a document links to others by their place in the tree (docs/simulator.md,
docs/pictures/offer.png, LICENSE); installed, every document lies flat in its package's doc
folder and most are compressed. A link is made to name the file found in the same folder
(as it is, or with .gz), the licence as the package's copyright file, or else the file in the
doc folder of another package of this source (../PACKAGE/NAME). A link that names none of
them fails the build, so that no document ships a link that leads nowhere.
"""
import gzip
import os
import re
import sys

LINK = re.compile(r"\]\(([^)\s]+)\)")
LICENCE_NAMES = {"LICENSE", "COPYING"}


def doc_folders(debian_dir):
    folders = {}
    for package in sorted(os.listdir(debian_dir)):
        folder = os.path.join(debian_dir, package, "usr", "share", "doc", package)
        if os.path.isdir(folder) and not os.path.islink(folder):
            folders[package] = folder
    return folders


def installed_name(folder, name):
    if name in LICENCE_NAMES:
        name = "copyright"
    for candidate in (name, name + ".gz"):
        if os.path.isfile(os.path.join(folder, candidate)):
            return candidate
    return None


def resolve(target, package, folders):
    path, hash_sign, anchor = target.partition("#")
    name = os.path.basename(path)
    found = installed_name(folders[package], name)
    if found:
        return found + hash_sign + anchor
    for other, folder in folders.items():
        found = installed_name(folder, name) if other != package else None
        if found:
            return f"../{other}/{found}" + hash_sign + anchor
    return None


def is_relative(target):
    return not (re.match(r"^[a-z][a-z0-9+.-]*:", target) or target.startswith(("#", "/")))


def main():
    debian_dir = sys.argv[1]
    folders = doc_folders(debian_dir)
    unresolved = []
    for package, folder in folders.items():
        for entry in sorted(os.listdir(folder)):
            if not (entry.endswith(".md") or entry.endswith(".md.gz")):
                continue
            path = os.path.join(folder, entry)
            compressed = entry.endswith(".gz")
            with (gzip.open if compressed else open)(path, "rb") as source:
                text = source.read().decode("utf-8")

            def rewrite(match):
                target = match.group(1)
                if not is_relative(target):
                    return match.group(0)
                installed = resolve(target, package, folders)
                if installed is None:
                    unresolved.append(f"{package}/{entry}: {target}")
                    return match.group(0)
                return f"]({installed})"

            changed = LINK.sub(rewrite, text)
            if changed == text:
                continue
            data = changed.encode("utf-8")
            if compressed:
                # As dh_compress makes them: no name and no time in the header.
                with open(path, "wb") as raw:
                    with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9,
                                       mtime=0) as target:
                        target.write(data)
            else:
                with open(path, "wb") as target:
                    target.write(data)
    if unresolved:
        print("installed documents link to files that no package installs:", file=sys.stderr)
        for line in unresolved:
            print("  " + line, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
