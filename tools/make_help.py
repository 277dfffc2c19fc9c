#!/usr/bin/env python3
"""Builds the help file kolvex.chm: the hand-written pages of help/, a reference page for every command
of comdef.ini (its description, parameters, defaults, options and result variables, with the page's
hand-written notes from help/commands/), the settings variables from the option sections, the contents,
the keyword index and the project, compiled with chmcmd."""

import argparse
import html
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

INPUT_KINDS = {
    "0": "text",
    "1": "a file name (with Browse...)",
    "2": "a window title (chosen from the open windows)",
    "3": "a key name",
    "4": "a key name (Shift, Ctrl or Alt)",
    "5": "0 or 1",
    "6": "TRUE or FALSE",
    "7": "ENCODE or DECODE",
}


def read_ini(path):
    """Sections in file order, each a dict of upper-cased keys; the first line of a key counts, as the
    program reads the file."""
    sections, order, current = {}, [], None
    with open(path, encoding="cp1252") as f:
        for raw in f:
            line = raw.strip()
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1].strip()
                if current.upper() not in {s.upper() for s in order}:
                    order.append(current)
                    sections[current] = {}
                else:
                    current = None
                continue
            if current is None or line.startswith(";") or "=" not in line:
                continue
            key, value = line.split("=", 1)
            sections[current].setdefault(key.strip().upper(), value.strip())
    return order, sections


def page_name(section):
    return "cmd_" + re.sub(r"[^a-z0-9]+", "_", section.lower()).strip("_") + ".html"


def esc(text):
    return html.escape(text, quote=True)


def page(title, body, keywords=()):
    meta = "".join(f'<meta name="keyword" content="{esc(k)}">\n' for k in keywords)
    return (f"<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\">\n<title>{esc(title)}</title>\n{meta}"
            f"<link rel=\"stylesheet\" href=\"help.css\">\n</head><body>\n<h1>{esc(title)}</h1>\n{body}\n"
            f"</body></html>\n")


def is_command(values):
    return "NUMFIELDS" in values


def number(text, fallback=0):
    try:
        return int(text)
    except (TypeError, ValueError):
        return fallback


def option_text(variable, sections_by_upper):
    option = sections_by_upper.get(variable.upper())
    if option is None:
        return esc(variable)
    caption = option.get("CAPTION", "")
    if option.get("TYPE", "").lower() == "text":
        detail = f"text, at first \"{esc(option.get('DEFAULT', ''))}\""
    else:
        entries = []
        for i in range(1, number(option.get("NUMOPTS")) + 1):
            desc, value = option.get(f"OPTDESC{i}", ""), option.get(f"OPTVAL{i}", "")
            entries.append(f"{esc(value)} ({esc(desc)})" if value != "-1" else f"{esc(desc)}: left unset")
        detail = "; ".join(entries)
    return f'<a href="settings_variables.html#{esc(variable.lower())}"><code>{esc(variable)}</code></a>' \
           f" &ndash; {esc(caption)}: {detail}"


def command_page(section, values, words, sections_by_upper, notes):
    rows = []
    # As the code builder reads them: positions separated by ";", each a whole number above 0.
    returns = {number(r.strip()) for r in values.get("RETURNS", "").split(";")} - {0}
    for i in range(1, max(0, number(values.get("NUMFIELDS"))) + 1):
        caption = values.get(f"CAPTION{i}", f"Parm {i}:")
        default = values.get(f"DEFAULT{i}", "")
        kind = INPUT_KINDS.get(values.get(f"BUTTONTYPE{i}", "0"), "text")
        extra = []
        if i in returns:
            extra.append("the name of a variable the command writes")
        if values.get(f"MANDATORY{i}", "1") == "0":
            extra.append("may be left out")
        rows.append(f"<tr><td>{i}</td><td>{esc(caption)}</td><td>{esc(kind)}</td>"
                    f"<td><code>{esc(default)}</code></td><td>{esc('; '.join(extra))}</td></tr>")
    body = [f"<p>{esc(values.get('DESCRIPTION', ''))}</p>"]
    # The line as scripts write it: the section's name, or a command word where the name is none.
    shown = section if "/" not in section else next((w for w in words if "/" not in w), section)
    if rows:
        example = ",".join(values.get(f"DEFAULT{i}", "") for i in range(1, len(rows) + 1))
        body.append(f"<h2>Line</h2>\n<pre>{esc(shown)}&gt;{esc(example)}</pre>")
        body.append("<h2>Parameters</h2>\n<table><tr><th>#</th><th>Caption</th><th>Value</th><th>Default</th>"
                    "<th>Notes</th></tr>\n" + "\n".join(rows) + "\n</table>")
    else:
        body.append(f"<h2>Line</h2>\n<pre>{esc(shown)}</pre>")
    if words:
        body.append("<p>Command words: " + ", ".join(f"<code>{esc(w)}</code>" for w in words) + "</p>")
    options = [values[f"OPTION{k}"] for k in range(1, number(values.get("OPTIONS")) + 1)
               if values.get(f"OPTION{k}")]
    if options:
        body.append("<h2>Settings variables it reads</h2>\n<ul>" +
                    "".join(f"<li>{option_text(v, sections_by_upper)}</li>" for v in options) + "</ul>")
    if returns:
        body.append("<h2>Variables it writes</h2>\n<ul>" + "".join(
            f"<li>parameter {r}: {esc(values.get(f'CAPTION{r}', ''))} (by default "
            f"<code>{esc(values.get(f'DEFAULT{r}', ''))}</code>)</li>" for r in sorted(returns)) + "</ul>")
    if values.get("CAPTURETOOL") == "1":
        body.append('<p>The code builder\'s "Capture..." button opens the <a href="capture.html">image capture '
                    "tool</a> for this command's values.</p>")
    if notes:
        body.append(notes)
    body.append('<p>See also: <a href="command_reference.html">Command Reference</a>, '
                '<a href="code_builder.html">Code Builder</a>.</p>')
    return page(section, "\n".join(body), [section] + words)


def vocabulary(dispatch_source):
    with open(dispatch_source, encoding="utf-8") as f:
        return re.findall(r'\{"(\w+)", "([^"]+)"', f.read())


def hand_pages(folder):
    """The hand-written pages: file name, title, contents level and order, keywords and help contexts."""
    pages = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".html"):
            continue
        text = open(os.path.join(folder, name), encoding="cp1252").read()
        title = re.search(r"<title>(.*?)</title>", text, re.S).group(1).strip()
        toc = re.search(r'<meta name="contents" content="([\d.]+)">', text)
        pages.append({
            "file": name,
            "title": html.unescape(title),
            "toc": tuple(int(p) for p in toc.group(1).split(".")) if toc else None,
            "keywords": [html.unescape(k) for k in re.findall(r'<meta name="keyword" content="([^"]*)">', text)],
            "contexts": [int(c) for c in re.findall(r'<meta name="context" content="(\d+)">', text)],
        })
    return pages


def sitemap_item(name, local):
    return (f'<li><object type="text/sitemap"><param name="Name" value="{esc(name)}">'
            f'<param name="Local" value="{esc(local)}"></object>\n')


def contents(pages, commands):
    """The contents tree: the hand pages by their "contents" numbers; the commands under the reference."""
    out = ["<html><body>\n<ul>\n"]
    ordered = sorted((p for p in pages if p["toc"]), key=lambda p: p["toc"])
    depth = 1
    for p in ordered:
        level = len(p["toc"])
        while depth < level:
            out.append("<ul>\n")
            depth += 1
        while depth > level:
            out.append("</ul>\n")
            depth -= 1
        out.append(sitemap_item(p["title"], p["file"]))
        if p["file"] == "command_reference.html":
            out.append("<ul>\n" + "".join(sitemap_item(s, page_name(s)) for s in commands) + "</ul>\n")
    out.append("</ul>\n" * depth + "</body></html>\n")
    return "".join(out)


def index(entries):
    items = sorted(entries.items(), key=lambda e: e[0].upper())
    return "<html><body>\n<ul>\n" + "".join(sitemap_item(k, v) for k, v in items) + "</ul>\n</body></html>\n"


def project(files, contexts, default):
    lines = ["[OPTIONS]", "Compatibility=1.1 or later", "Compiled file=kolvex.chm", "Contents file=kolvex.hhc",
             "Index file=kolvex.hhk", f"Default topic={default}", "Default Window=main", "Full-text search=Yes",
             "Binary Index=Yes", "Language=0x409 English (United States)", "Title=Tavrix", "",
             "[WINDOWS]",
             f'main="Tavrix","kolvex.hhc","kolvex.hhk","{default}","{default}",,,,,0x63520,250,0x387e,[40,40,900,640],,,,,,,0', "",
             "[FILES]"] + files + ["", "[ALIAS]"]
    lines += [f"IDH_{c}={f}" for c, f in sorted(contexts.items())]
    lines += ["", "[MAP]"] + [f"#define IDH_{c} {c}" for c in sorted(contexts)]
    return "\r\n".join(lines) + "\r\n"


# ---- Mends of chmcmd's output. chmcmd writes each alias target into #STRINGS as the project folder's
# full path, while the viewer opens a context's topic by that name inside the file: each is cut to the
# page's own name, the string keeping its length (padded with NULs, so no other offset moves). It links
# each listing block of the keyword index to itself as the next one, where readers that walk the index
# follow the next block to the last (which links to none). The mended files go uncompressed at the end of
# the file's first content section, their directory entries pointed there.

def encint(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def read_encint(data, pos):
    value = 0
    while True:
        b = data[pos]
        pos += 1
        value = (value << 7) | (b & 0x7F)
        if b < 0x80:
            return value, pos


def mend_first_listing_chunk(chm_path):
    """chmcmd names the second listing chunk of the directory as its first, so readers that walk the
    listing (chmlib among them) never see the files of the first chunk: it becomes the one no chunk
    comes after."""
    data = bytearray(open(chm_path, "rb").read())
    dir_offset = struct.unpack_from("<Q", data, 0x48)[0]
    chunk_size = struct.unpack_from("<I", data, dir_offset + 0x10)[0]
    chunks = struct.unpack_from("<I", data, dir_offset + 0x2C)[0]
    for c in range(chunks):
        pos = dir_offset + 0x54 + c * chunk_size
        if data[pos:pos + 4] == b"PMGL" and struct.unpack_from("<i", data, pos + 0x0C)[0] == -1:
            struct.pack_into("<I", data, dir_offset + 0x20, c)
            break
    open(chm_path, "wb").write(data)


def mended_strings(strings, base):
    strings = bytearray(strings)
    prefix = base.encode("cp1252")
    pos = 0
    while True:
        pos = strings.find(b"\0" + prefix, pos)
        if pos < 0:
            return bytes(strings)
        start = pos + 1
        end = strings.index(b"\0", start)
        name = strings[start + len(prefix):end]
        strings[start:end] = name + b"\0" * (end - start - len(name))
        pos = end


def mended_keyword_index(btree):
    btree = bytearray(btree)
    block_size = struct.unpack_from("<H", btree, 4)[0]
    last = struct.unpack_from("<I", btree, 0x1A)[0]
    for block in range(last + 1):
        struct.pack_into("<i", btree, 0x4C + block * block_size + 8, block + 1 if block < last else -1)
    return bytes(btree)


def rewrite_listing_chunk(chunk, moved):
    """The directory chunk with the entries named in `moved` (name: offset in the first section) pointed
    into the first section, laid out as chmcmd lays a chunk out: a quick reference to every fifth entry,
    written backwards before the entry count at the chunk's end, each the entry's start after the
    chunk's header."""
    chunk_size = len(chunk)
    end = chunk_size - struct.unpack_from("<I", chunk, 4)[0]
    entries, p = [], 0x14
    while p < end:
        length, p = read_encint(chunk, p)
        name = bytes(chunk[p:p + length])
        p += length
        space, p = read_encint(chunk, p)
        offset, p = read_encint(chunk, p)
        size, p = read_encint(chunk, p)
        if name in moved:
            space, offset = 0, moved[name]
        entries.append((name, space, offset, size))
    body, starts = bytearray(), []
    for i, (name, space, offset, size) in enumerate(entries):
        start = len(body)
        body += encint(len(name)) + name + encint(space) + encint(offset) + encint(size)
        if (i + 1) % 5 == 0:
            starts.append(start)
    quickref = b"".join(struct.pack("<H", s) for s in reversed(starts)) + struct.pack("<H", len(entries))
    free = chunk_size - 0x14 - len(body)
    if free < len(quickref):
        raise SystemExit("help: no room in the directory chunk for the mended files")
    mended = bytearray(chunk_size)
    mended[:0x14] = chunk[:0x14]
    struct.pack_into("<I", mended, 4, free)
    mended[0x14:0x14 + len(body)] = body
    mended[chunk_size - len(quickref):] = quickref
    return mended


def mend_compiled_file(chm_path, base):
    mend_first_listing_chunk(chm_path)
    work = tempfile.mkdtemp()
    try:
        folder = os.path.join(work, "chm")
        subprocess.run(["extract_chmLib", chm_path, folder], check=True, stdout=subprocess.DEVNULL)
        read = lambda name: open(os.path.join(folder, *name.split("/")), "rb").read()
        files = {b"/#STRINGS": mended_strings(read("#STRINGS"), base),
                 b"/$WWKeywordLinks/BTree": mended_keyword_index(read("$WWKeywordLinks/BTree"))}
    finally:
        shutil.rmtree(work)
    data = bytearray(open(chm_path, "rb").read())
    dir_offset = struct.unpack_from("<Q", data, 0x48)[0]
    content_offset = struct.unpack_from("<Q", data, 0x58)[0]
    chunk_size = struct.unpack_from("<I", data, dir_offset + 0x10)[0]
    chunks = struct.unpack_from("<I", data, dir_offset + 0x2C)[0]
    moved = {}
    for name, content in files.items():
        moved[name] = len(data) - content_offset
        data += content
    for c in range(chunks):
        pos = dir_offset + 0x54 + c * chunk_size
        if data[pos:pos + 4] == b"PMGL":
            data[pos:pos + chunk_size] = rewrite_listing_chunk(data[pos:pos + chunk_size], moved)
    header_section = struct.unpack_from("<Q", data, 0x38)[0]
    struct.pack_into("<Q", data, header_section + 8, len(data))
    open(chm_path, "wb").write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True)
    parser.add_argument("--comdef", required=True)
    parser.add_argument("--dispatch", required=True)
    parser.add_argument("--stage", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--chmcmd", default="chmcmd")
    args = parser.parse_args()

    order, sections = read_ini(args.comdef)
    by_upper = {s.upper(): sections[s] for s in order}
    spelling = {s.upper(): s for s in order}
    commands = sorted((s for s in order if is_command(sections[s])), key=str.upper)
    abbreviations = sections.get("_Abbreviations", {})
    words = {s.upper(): [] for s in commands}
    for key, target in abbreviations.items():
        if target.upper() in words:
            words[target.upper()].append(key)
    raw_abbreviations = {}
    with open(args.comdef, encoding="cp1252") as f:
        in_abbr = False
        for raw in f:
            line = raw.strip()
            if line.startswith("["):
                in_abbr = line[1:-1].strip() == "_Abbreviations"
            elif in_abbr and "=" in line:
                key, target = line.split("=", 1)
                raw_abbreviations[key.strip().upper()] = key.strip()
    for target in words:
        words[target] = [raw_abbreviations.get(k, k) for k in words[target]]
    for code, word in vocabulary(args.dispatch):
        section = spelling.get(word.upper()) or spelling.get(abbreviations.get(word.upper(), "").upper())
        if section is None:
            raise SystemExit(f"help: the command {word} has no definition in {os.path.basename(args.comdef)}")
        if word.upper() != section.upper() and word.upper() not in {w.upper() for w in words[section.upper()]}:
            words[section.upper()].append(word)

    if os.path.isdir(args.stage):
        shutil.rmtree(args.stage)
    os.makedirs(args.stage)
    for name in os.listdir(args.pages):
        if name.endswith((".html", ".css")):
            shutil.copy(os.path.join(args.pages, name), args.stage)
    pages = hand_pages(args.pages)
    notes_folder = os.path.join(args.pages, "commands")
    notes = {}
    if os.path.isdir(notes_folder):
        by_page = {page_name(s)[len("cmd_"):]: s for s in commands}
        for name in os.listdir(notes_folder):
            section = by_page.get(name)
            if section is None:
                raise SystemExit(f"help: notes for {name} name no command")
            notes[section] = open(os.path.join(notes_folder, name), encoding="cp1252").read()

    keywords = {}
    for p in pages:
        for k in p["keywords"]:
            keywords[k] = p["file"]
    for s in commands:
        with open(os.path.join(args.stage, page_name(s)), "w", encoding="cp1252") as f:
            f.write(command_page(s, sections[s], words[s.upper()], by_upper, notes.get(s, "")))
        for k in [s] + words[s.upper()]:
            keywords[k] = page_name(s)

    reference = "\n".join(
        f'<tr><td><a href="{page_name(s)}">{esc(s)}</a></td><td>{esc(sections[s].get("DESCRIPTION", ""))}</td></tr>'
        for s in commands)
    with open(os.path.join(args.stage, "command_list.inc"), "w", encoding="cp1252") as f:
        f.write(reference)
    for p in pages:
        path = os.path.join(args.stage, p["file"])
        text = open(path, encoding="cp1252").read()
        if "<!--commands-->" in text:
            text = text.replace("<!--commands-->", "<table>\n" + reference + "\n</table>")
        if "<!--settings-->" in text:
            rows = []
            for s in order:
                v = sections[s]
                if is_command(v) or s == "_Abbreviations":
                    continue
                users = [c for c in commands if any(sections[c].get(f"OPTION{k}", "").upper() == s.upper()
                                                    for k in range(1, number(sections[c].get("OPTIONS")) + 1))]
                used = ", ".join(f'<a href="{page_name(c)}">{esc(c)}</a>' for c in users)
                rows.append(f'<tr><td><a id="{esc(s.lower())}"></a><code>{esc(s)}</code></td>'
                            f"<td>{option_text(s, by_upper).split('&ndash; ', 1)[1]}</td><td>{used}</td></tr>")
                keywords.setdefault(s, p["file"] + "#" + s.lower())
            text = text.replace("<!--settings-->", "<table><tr><th>Variable</th><th>Values</th><th>Read by</th></tr>\n"
                                + "\n".join(rows) + "\n</table>")
        open(path, "w", encoding="cp1252").write(text)
    os.remove(os.path.join(args.stage, "command_list.inc"))

    contexts = {}
    for p in pages:
        for c in p["contexts"]:
            if c in contexts:
                raise SystemExit(f"help: context {c} is given to {contexts[c]} and {p['file']}")
            contexts[c] = p["file"]
    files = sorted(os.listdir(args.stage))
    with open(os.path.join(args.stage, "kolvex.hhc"), "w", encoding="cp1252") as f:
        f.write(contents(pages, commands))
    with open(os.path.join(args.stage, "kolvex.hhk"), "w", encoding="cp1252") as f:
        f.write(index(keywords))
    with open(os.path.join(args.stage, "kolvex.hhp"), "w", encoding="cp1252", newline="") as f:
        f.write(project(files, contexts, contexts.get(10, "index.html")))

    result = subprocess.run([args.chmcmd, "kolvex.hhp"], cwd=args.stage, capture_output=True, text=True)
    problems = [line for line in result.stdout.splitlines() if "Error" in line or "Warning" in line]
    if result.returncode != 0 or problems:
        sys.stdout.write(result.stdout + result.stderr)
        raise SystemExit("help: chmcmd failed")
    built = os.path.join(args.stage, "kolvex.chm")
    mend_compiled_file(built, os.path.abspath(args.stage) + "/")
    shutil.copy(built, args.output)


if __name__ == "__main__":
    main()
