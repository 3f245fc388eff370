#!/usr/bin/env python3
"""Writes the third-party notices of one build of pawdash: for each piece of software or font the
build contains or draws with, its copyright and licence as the Debian copyright file of the package
it came from records them (the paragraph for the whole package, "Files: *", or the paragraphs the
caller names), with the full text of each licence named there.

  make-notices.py OUT --title TEXT --component 'NAME|SOURCE[|FILES,FILES...]' ...

SOURCE is a Debian copyright file, an unpacked Debian source tree (its debian/copyright), or any
file an installed package owns (a library, a header, a font), which dpkg-query turns into that
package's /usr/share/doc/<package>/copyright. Lines are wrapped at 78 columns, since the game's
About panel shows the text line by line.
"""
import argparse
import os
import re
import subprocess
import sys
import textwrap

WIDTH = 78


def fail(msg):
    print(f"notices: {msg}", file=sys.stderr)
    sys.exit(1)


def package_of(path):
    """The installed package owning `path` and its version, or (None, None)."""
    real = os.path.realpath(path)
    for candidate in (real, path):
        try:
            out = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError):
            continue
        pkg = out.splitlines()[0].split(":")[0].strip()
        pkg = pkg.split(",")[0].strip()
        version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", pkg], capture_output=True, text=True).stdout
        return pkg, version.strip()
    return None, None


def resolve(source):
    """(copyright file, where it came from)."""
    if os.path.isdir(source):
        path = os.path.join(source, "debian", "copyright")
        name = os.path.basename(os.path.normpath(source))
        return path, f"Debian source {name}"
    if os.path.basename(source) == "copyright":
        pkg = os.path.basename(os.path.dirname(source))
        version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", pkg], capture_output=True, text=True).stdout
        return source, f"Debian package {pkg} {version.strip()}".strip()
    pkg, version = package_of(source)
    if not pkg:
        fail(f"no installed package owns {source}")
    return f"/usr/share/doc/{pkg}/copyright", f"Debian package {pkg} {version}"


def paragraphs(text):
    """DEP-5 paragraphs as lists of (field, value) with continuation lines joined by newlines."""
    out = []
    for block in re.split(r"\n\s*\n", text):
        fields, last = [], None
        for line in block.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and last is not None:
                body = line[1:] if line.startswith(" ") else line.lstrip("\t")
                fields[last] = (fields[last][0], fields[last][1] + "\n" + (" " if body.strip() == "." else body))
            elif ":" in line:
                k, v = line.split(":", 1)
                fields.append((k.strip(), v.strip()))
                last = len(fields) - 1
        if fields:
            out.append(fields)
    return out


def field(par, name):
    for k, v in par:
        if k.lower() == name.lower():
            return v
    return None


def body_text(value):
    """The text lines of a multi-line field, its first line (the short name) left out."""
    lines = value.split("\n")[1:]
    return "\n".join("" if line.strip() in (".", "") else line for line in lines).strip("\n")


def licence_names(short):
    # "FTL or GPL-2+", "Expat or NCSA~Mozilla", "BSD-3-clause and LGPL-2.1+ with X exception"
    short = re.sub(r"\bwith .* exception\b", "", short)
    return [n.strip() for n in re.split(r"\s+(?:or|and)\s+|,", short) if n.strip()]


def notice(name, source, wanted):
    path, origin = resolve(source)
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            pars = paragraphs(f.read())
    except OSError as e:
        fail(f"{name}: cannot read {path}: {e}")
    standalone = {}
    for p in pars:
        if field(p, "Files") is None and field(p, "License") is not None:
            lic = field(p, "License")
            standalone.setdefault(lic.split("\n")[0].strip(), body_text(lic))
    chosen = []
    for p in pars:
        files = field(p, "Files")
        if files is None:
            continue
        names = files.split()
        if any(w in names for w in wanted):
            chosen.append(p)
    if not chosen:
        fail(f"{name}: {path} has no Files paragraph for {', '.join(wanted)}")
    out = [name, "=" * len(name), f"From: {origin}", ""]
    licences = []
    for p in chosen:
        if wanted != ["*"]:
            out.append("Files: " + " ".join(field(p, "Files").split()))
        copyright_ = field(p, "Copyright") or ""
        holders = [line.strip() for line in copyright_.split("\n") if line.strip()]
        for i, h in enumerate(holders):
            out.append(("Copyright: " if i == 0 else "           ") + h)
        lic = field(p, "License") or ""
        short = lic.split("\n")[0].strip()
        out.append(f"License: {short}")
        text = body_text(lic)
        if text:
            out.append("")
            out.append(text)
        else:
            for n in licence_names(short):
                if n not in licences:
                    licences.append(n)
        out.append("")
    for n in licences:
        text = standalone.get(n)
        if text is None:
            # "GPL-2" and its like are mentioned, not quoted, in many files
            text = f"The {n} licence; its full text is in /usr/share/common-licenses on Debian."
        out += [f"License {n}:", "", text, ""]
    return out


def wrap(lines):
    out = []
    for line in (piece for element in lines for piece in element.split("\n")):
        if len(line) <= WIDTH:
            out.append(line.rstrip())
            continue
        indent = re.match(r"\s*", line).group(0)
        out += textwrap.wrap(line, WIDTH, initial_indent="", subsequent_indent=indent, break_long_words=True,
                             break_on_hyphens=False) or [""]
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--title", required=True)
    ap.add_argument("--component", action="append", default=[])
    args = ap.parse_args()
    lines = [args.title, "", "This copy of pawdash contains or uses the software and fonts below, each with the "
             "copyright and licence recorded for it by the Debian package it was taken from.", ""]
    for entry in args.component:
        parts = entry.split("|")
        if len(parts) < 2:
            fail(f"--component NAME|SOURCE[|FILES]: {entry}")
        wanted = parts[2].split(",") if len(parts) > 2 and parts[2] else ["*"]
        lines += ["", *notice(parts[0], parts[1], wanted)]
    text = "\n".join(wrap(lines)).rstrip("\n") + "\n"
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, args.out)


if __name__ == "__main__":
    main()
