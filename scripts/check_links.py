#!/usr/bin/env python3
"""Checks the links of README.md and of every Markdown file under docs/.

A link (or image) to a file must name a file or folder that exists, relative to the Markdown
file it is in; a link with a #anchor into a Markdown file (or into the file itself) must name a
heading of that file, as GitHub makes anchors of headings. Web and mail links are not followed.
Links inside code (fenced blocks and `spans`) are not links. Prints every broken link as
FILE:LINE: TARGET: WHY and exits 1 when there is one.

    scripts/check_links.py [ROOT]            README.md and docs/**/*.md of ROOT (default: this checkout)
    scripts/check_links.py --files F.md ...  only these files
"""
import argparse
import os
import re
import sys
import urllib.parse

# [text](target) and ![alt](target); the text may hold brackets one level deep, the target may
# be followed by a title in quotes.
INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^()\s>]*(?:\([^()\s]*\)[^()\s>]*)*)>?"
                    r"(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^)]*\)))?\s*\)")
# [label]: target
DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
FENCE = re.compile(r"^ {0,3}(```+|~~~+)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def strip_code_spans(line):
    """The line with the inside of every `code span` blanked (links there are not links)."""
    return re.sub(r"(`+)(.+?)\1", lambda m: " " * len(m.group(0)), line)


def prose_lines(text):
    """(number, line) of every line outside fenced code blocks, code spans blanked."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        m = FENCE.match(line)
        if fence is None and m:
            fence = m.group(1)[0] * 3
            continue
        if fence is not None:
            if line.lstrip().startswith(fence):
                fence = None
            continue
        yield number, strip_code_spans(line)


def heading_text(raw):
    """What a heading shows: links as their text, code and emphasis marks dropped."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", raw)
    text = re.sub(r"<[^>]+>", "", text)
    return text.replace("`", "").replace("*", "").replace("~", "")


def slug(text):
    """GitHub's anchor of a heading: lower case, blanks to hyphens, punctuation dropped."""
    text = heading_text(text).strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        seen = {}
        found = set()
        for _, line in prose_lines(text):
            m = HEADING.match(line)
            if not m:
                continue
            base = slug(m.group(2))
            n = seen.get(base, 0)
            seen[base] = n + 1
            found.add(base if n == 0 else "%s-%d" % (base, n))
        # Explicit anchors: <a name="x"> or id="x".
        found.update(re.findall(r"<a\s+(?:name|id)=\"([^\"]+)\"", text))
        cache[path] = found
    return cache[path]


def targets(text):
    for number, line in prose_lines(text):
        m = DEFINITION.match(line)
        if m:
            yield number, m.group(1)
            continue
        for m in INLINE.finditer(line):
            yield number, m.group(1)


def check_file(path, root):
    problems = []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for number, target in targets(text):
        if not target or SCHEME.match(target) or target.startswith("//"):
            continue
        where, _, anchor = target.partition("#")
        where = urllib.parse.unquote(where)
        anchor = urllib.parse.unquote(anchor)
        if where:
            dest = os.path.normpath(os.path.join(os.path.dirname(path), where))
            if where.startswith("/"):
                dest = os.path.normpath(os.path.join(root, where.lstrip("/")))
            if not os.path.exists(dest):
                problems.append((number, target, "no such file"))
                continue
        else:
            dest = path
        if anchor and dest.endswith(".md") and os.path.isfile(dest):
            if anchor.lower() not in anchors(dest):
                problems.append((number, target, "no heading with the anchor #" + anchor))
    return problems


def markdown_files(root):
    files = []
    readme = os.path.join(root, "README.md")
    if os.path.isfile(readme):
        files.append(readme)
    for folder, dirs, names in os.walk(os.path.join(root, "docs")):
        dirs.sort()
        files.extend(os.path.join(folder, n) for n in sorted(names) if n.endswith(".md"))
    return files


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=here)
    parser.add_argument("--files", nargs="+", help="check only these Markdown files")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    files = [os.path.abspath(f) for f in args.files] if args.files else markdown_files(root)
    if not files:
        print("check_links: no Markdown files under " + root)
        return 1
    broken = 0
    links = 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            links += sum(1 for _ in targets(f.read()))
        for number, target, why in check_file(path, root):
            print("%s:%d: %s: %s" % (os.path.relpath(path, root), number, target, why))
            broken += 1
    if broken:
        print("check_links: %d broken link(s) in %d file(s)" % (broken, len(files)))
        return 1
    print("check_links: %d links in %d file(s), none broken" % (links, len(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
