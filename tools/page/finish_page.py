#!/usr/bin/env python3
"""The page's last build step, once every file of it is in PAGE_DIR:

    finish_page.py PAGE_DIR SOURCE_DIR ICONS_DIR

- the build's name: a hash of every file the page serves, so that any
  change makes a new build;
- index.html and service-worker.js from SOURCE_DIR with that name and the
  files the service worker keeps for offline play; the manifest and the
  game's icons beside them;
- a .br and a .gz beside each file that compression makes smaller (not the
  music or the pictures, which are compressed already), made again only
  when the file changed.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What the service worker keeps on install: the page, the program, the
# first face, the music, the manifest and its icons. The whole face is
# kept when a typed name has needed it.
OFFLINE = ["muruka2.js", "muruka2.wasm", "fonts/muruka-gothic.ttf", "muruka2.ogg"]
UNVERSIONED = ["manifest.webmanifest"]
ICON_SIZES = [32, 48, 64, 128, 256]
COMPRESSED = (".html", ".js", ".wasm", ".ttf", ".txt", ".webmanifest", ".json", ".data")


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.replace(path + ".new", path)


def copy_if_changed(source, target):
    with open(source, "rb") as f:
        write_if_changed(target, f.read())


def served_files(page):
    for folder, _, names in os.walk(page):
        for name in names:
            if name.endswith((".br", ".gz", ".new")):
                continue
            yield os.path.relpath(os.path.join(folder, name), page)


def compress(path):
    """path.br and path.gz, when older than path; none when not smaller."""
    size = os.path.getsize(path)
    stamp = os.path.getmtime(path)
    for suffix, make in ((".br", lambda: subprocess.run(["brotli", "-q", "11", "-c", path], check=True,
                                                         stdout=subprocess.PIPE).stdout),
                         (".gz", lambda: gzip.compress(open(path, "rb").read(), 9, mtime=0))):
        target = path + suffix
        if os.path.exists(target) and os.path.getmtime(target) >= stamp:
            continue
        data = make()
        if len(data) < size:
            with open(target + ".new", "wb") as f:
                f.write(data)
            os.replace(target + ".new", target)
        elif os.path.exists(target):
            os.remove(target)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    page, source, icons = sys.argv[1:]
    if not shutil.which("brotli"):
        sys.exit("finish_page.py: no brotli (scripts/install-deps web)")

    # The packed data file of earlier builds, now that the program loads none.
    data = os.path.join(page, "muruka2.data")
    with open(os.path.join(page, "muruka2.js"), encoding="utf-8", errors="replace") as f:
        if os.path.exists(data) and "muruka2.data" not in f.read():
            os.remove(data)

    os.makedirs(os.path.join(page, "icons"), exist_ok=True)
    for size in ICON_SIZES:
        copy_if_changed(os.path.join(icons, f"{size}x{size}", "apps", "muruka2.png"),
                        os.path.join(page, "icons", f"muruka2-{size}.png"))
    copy_if_changed(os.path.join(source, "manifest.webmanifest"), os.path.join(page, "manifest.webmanifest"))

    # The build's name, from every file but the two written from it.
    digest = hashlib.sha256()
    for name in sorted(served_files(page)):
        if name in ("index.html", "service-worker.js"):
            continue
        digest.update(name.encode() + b"\0")
        with open(os.path.join(page, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    for template in ("index.html", "service-worker.js"):
        with open(os.path.join(source, template), "rb") as f:
            digest.update(f.read())
    build = digest.hexdigest()[:16]

    missing = [name for name in OFFLINE + UNVERSIONED if not os.path.exists(os.path.join(page, name))]
    if missing:
        sys.exit("finish_page.py: the page has no " + ", ".join(missing))
    files = (["./"] + [f"{name}?v={build}" for name in OFFLINE] + UNVERSIONED +
             [f"icons/muruka2-{size}.png" for size in ICON_SIZES])
    for template, values in (("index.html", {"@BUILD@": build}),
                             ("service-worker.js", {"@BUILD@": build, "@FILES@": json.dumps(files, indent=2)})):
        with open(os.path.join(source, template), encoding="utf-8") as f:
            text = f.read()
        for key, value in values.items():
            text = text.replace(key, value)
        write_if_changed(os.path.join(page, template), text.encode("utf-8"))

    # Compressed files whose own file is gone (a file an older build had).
    for folder, _, names in os.walk(page):
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith((".br", ".gz")) and not os.path.exists(path[:-3]):
                os.remove(path)
    for name in served_files(page):
        if name.endswith(COMPRESSED):
            compress(os.path.join(page, name))
    print(f"The page's build {build}")


if __name__ == "__main__":
    main()
