#!/usr/bin/env python3
"""Makes the translated resource scripts of a binary from its English one.

The English script (with every .rc file it #includes) is the one layout source: each
DIALOG/DIALOGEX, MENU/MENUEX and STRINGTABLE in it is copied once per language with its
texts replaced by their translations from resources/po/LANG.po. A text without a
translation keeps its English wording. Dialogs and menus are copied whole; a string
whose text stays English is left out of the language's table, where the suite's
loader falls back to English by itself.

    rc_translate.py ENGLISH.rc PO_DIR OUTPUT.rc [--table TABLE.inc] [--pot FILE.pot]

Untranslated texts are listed on stderr as warnings; they never fail the build.
"""
import argparse
import os
import re
import sys

# Language file name, language id, name for the warnings.
LANGUAGES = [
    ("fr", 1036), ("de", 1031), ("it", 1040), ("es", 1034),
    ("ja", 1041), ("zh_TW", 1028), ("ko", 1042), ("zh_CN", 2052),
]

# Statements whose first string is a text a person reads.
TEXT_STATEMENTS = {
    "CAPTION", "LTEXT", "RTEXT", "CTEXT", "PUSHBUTTON", "DEFPUSHBUTTON", "GROUPBOX",
    "CHECKBOX", "AUTOCHECKBOX", "RADIOBUTTON", "AUTORADIOBUTTON", "STATE3", "AUTO3STATE",
    "PUSHBOX", "CONTROL", "POPUP", "MENUITEM",
}
# Statements that make one control of a dialog, with or without a text.
CONTROL_STATEMENTS = TEXT_STATEMENTS - {"CAPTION", "POPUP", "MENUITEM"} | {
    "EDITTEXT", "COMBOBOX", "LISTBOX", "SCROLLBAR", "ICON",
}
BLOCK_KINDS = {"DIALOG", "DIALOGEX", "MENU", "MENUEX"}
LITERAL = re.compile(r'(L?)"((?:[^"]|"")*)"')


def fail(message):
    sys.exit(f"rc_translate: {message}")


# --- reading the English script --------------------------------------------------------

def read_script(path, seen=None):
    """The script's lines with every #included .rc file's lines in place, each with its
    origin, and the code page its #pragma names (1252 when none)."""
    seen = seen if seen is not None else set()
    real = os.path.realpath(path)
    if real in seen:
        fail(f"{path} includes itself")
    seen.add(real)
    with open(path, "rb") as f:
        raw = f.read()
    match = re.search(rb"#pragma\s+code_page\s*\(\s*(\d+)\s*\)", raw)
    codec = {"65001": "utf-8"}.get(match.group(1).decode() if match else "1252", None)
    if codec is None:
        codec = "cp" + (match.group(1).decode() if match else "1252")
    text = raw.decode(codec, errors="strict")
    lines = []
    for number, line in enumerate(text.splitlines(), 1):
        include = re.match(r'\s*#\s*include\s+"([^"]+\.rc)"', line, re.IGNORECASE)
        if include:
            lines += read_script(os.path.join(os.path.dirname(path), include.group(1)), seen)
        else:
            lines.append((line, f"{os.path.basename(path)}:{number}", codec))
    return lines


def decode_literal(wide, body, codec):
    """The text of an .rc string literal's body."""
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == '"' and body[i + 1:i + 2] == '"':
            out.append('"')
            i += 2
        elif c == "\\" and i + 1 < len(body):
            n = body[i + 1]
            simple = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "\\": "\\", '"': '"'}
            if n in simple:
                out.append(simple[n])
                i += 2
            elif n in "xX":
                digits = re.match(r"[0-9a-fA-F]{1,%d}" % (4 if wide else 2), body[i + 2:])
                value = int(digits.group(0), 16)
                out.append(chr(value) if wide else bytes([value]).decode(codec))
                i += 2 + len(digits.group(0))
            elif n in "01234567":
                digits = re.match(r"[0-7]{1,3}", body[i + 1:]).group(0)
                value = int(digits, 8)
                out.append(chr(value) if wide else bytes([value]).decode(codec))
                i += 1 + len(digits)
            else:
                out.append(n)
                i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def encode_literal(text):
    """A wide .rc literal for text: printable ASCII as it is, the rest as \\xNNNN."""
    out = ['L"']
    for ch in text:
        code = ord(ch)
        if ch == '"':
            out.append('""')
        elif ch == "\\":
            out.append("\\\\")
        elif 0x20 <= code < 0x7f:
            out.append(ch)
        elif code > 0xffff:
            code -= 0x10000
            out.append("\\x%04x\\x%04x" % (0xd800 + (code >> 10), 0xdc00 + (code & 0x3ff)))
        else:
            out.append("\\x%04x" % code)
    out.append('"')
    return "".join(out)


class Block:
    """One resource statement to translate: its lines, and for each line the span of
    its translatable literal (or None)."""

    def __init__(self, kind, name):
        self.kind, self.name = kind, name
        self.lines = []   # (text, origin, codec, (start, end, english) or None, control index or None)


def words(line):
    return re.findall(r"[A-Za-z_][A-Za-z0-9_]*|\d+|\S", line.split("//")[0])


def parse(lines):
    preamble, blocks = [], []
    i = 0
    while i < len(lines):
        line, origin, codec = lines[i]
        stripped = line.strip()
        if re.match(r"#\s*(include|define|undef|if|ifdef|ifndef|else|endif)\b", stripped):
            if not re.match(r'#\s*include\s+"[^"]+\.rc"', stripped, re.IGNORECASE):
                preamble.append(line)
            i += 1
            continue
        tokens = words(stripped)
        kind = None
        if tokens[:1] == ["STRINGTABLE"]:
            kind, name = "STRINGTABLE", ""
        elif len(tokens) >= 2 and tokens[1].upper() in BLOCK_KINDS:
            kind, name = tokens[1].upper(), tokens[0]
        if kind is None:
            i += 1
            continue
        block = Block(kind, name)
        depth = 0
        opened = False
        controls = 0
        while i < len(lines):
            line, origin, codec = lines[i]
            first = (words(line.strip()) or [""])[0].upper()
            if first in ("BEGIN", "{"):
                depth += 1
                opened = True
            elif first in ("END", "}"):
                depth -= 1
            span = None
            control = None
            if kind.startswith("DIALOG") and opened and depth == 1 and first in CONTROL_STATEMENTS:
                control = controls
                controls += 1
            code = line.split("//")[0]
            if first in TEXT_STATEMENTS:
                # The text is the literal right after the keyword; a CONTROL that starts
                # with an id (an icon) has none, and its class name is no text.
                m = re.match(r"\s*\w+\s+" + LITERAL.pattern, code)
                if m:
                    span = (m.start(1) if m.group(1) else m.start(2) - 1, m.end(),
                            decode_literal(m.group(1) == "L", m.group(2), codec))
            elif kind == "STRINGTABLE" and opened and depth == 1 and first not in ("BEGIN", "END", "{", "}"):
                m = LITERAL.search(code)
                if m:
                    span = (m.start(), m.end(), decode_literal(m.group(1) == "L", m.group(2), codec))
            block.lines.append((line, origin, codec, span, control))
            i += 1
            if opened and depth == 0:
                break
        blocks.append(block)
    return preamble, blocks


# --- translation files -----------------------------------------------------------------

def po_unquote(s):
    s = s.strip()
    if not (s.startswith('"') and s.endswith('"')):
        raise ValueError(s)
    s = s[1:-1]
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)), s)


def read_po(path):
    """msgid -> msgstr of a .po file (fuzzy and empty translations left out)."""
    entries, current, field, fuzzy = {}, {}, None, False

    def finish():
        nonlocal current, fuzzy
        if "msgid" in current and current["msgid"] and current.get("msgstr") and not fuzzy:
            entries[current["msgid"]] = current["msgstr"]
        current, fuzzy = {}, False

    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            try:
                if not line.strip():
                    finish()
                    field = None
                elif line.startswith("#,") and "fuzzy" in line:
                    fuzzy = True
                elif line.startswith("#"):
                    continue
                elif line.startswith(("msgid ", "msgstr ", "msgctxt ")):
                    if line.startswith("msgid ") and "msgid" in current:
                        finish()
                    field, rest = line.split(" ", 1)
                    current[field] = po_unquote(rest)
                elif line.startswith('"') and field:
                    current[field] += po_unquote(line)
                else:
                    raise ValueError(line)
            except ValueError:
                fail(f"{path}:{number}: cannot read: {line}")
    finish()
    return entries


def po_quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


# --- output ----------------------------------------------------------------------------

# Languages whose letters the bitmap face "MS Sans Serif" lacks (and bitmap faces take
# no font links): their dialogs take the shell's dialog face, which Windows links to its
# CJK fonts.
CJK_LANGUAGES = {1041, 1028, 1042, 2052}
DIALOG_FONT = re.compile(r'^(\s*FONT\s+\d+\s*,\s*)"MS Sans Serif"', re.IGNORECASE)


def translate_block(block, translations, language_id=None):
    out, texts = [], []
    for line, origin, codec, span, control in block.lines:
        if language_id in CJK_LANGUAGES and block.kind.startswith("DIALOG") and DIALOG_FONT.match(line):
            line = DIALOG_FONT.sub(r'\1"MS Shell Dlg"', line)
        if span is None:
            out.append(line)
            continue
        start, end, english = span
        text = translations.get(english, english) if english else english
        texts.append(((words(line.strip()) or [""])[0].upper(), english, text, control))
        out.append(line[:start] + encode_literal(text) + line[end:])
    return out, texts


def string_id(line, defines):
    first = words(line.strip())[0]
    if first.isdigit():
        return int(first)
    return defines.get(first)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("english")
    parser.add_argument("po_dir")
    parser.add_argument("output")
    parser.add_argument("--table", help="C++ table of every language's texts, for the tests")
    parser.add_argument("--defines", nargs="*", default=[], help="headers whose #define names ids")
    parser.add_argument("--pot", help="template of every text, for translators")
    args = parser.parse_args()

    lines = read_script(args.english)
    preamble, blocks = parse(lines)
    defines = {}
    for header in args.defines:
        with open(header, encoding="utf-8") as f:
            for m in re.finditer(r"#define\s+(\w+)\s+(\d+)", f.read()):
                defines[m.group(1)] = int(m.group(2))

    texts_in_order = []
    for block in blocks:
        for _, origin, _, span, _ in block.lines:
            if span and span[2] and span[2] not in [t for t, _ in texts_in_order]:
                texts_in_order.append((span[2], origin))

    out = ["// Made by tools/rc_translate.py from %s and resources/po: do not edit." % os.path.basename(args.english)]
    out += preamble
    table = []
    for code, language_id in LANGUAGES:
        po_path = os.path.join(args.po_dir, code + ".po")
        translations = read_po(po_path) if os.path.exists(po_path) else {}
        missing = [(t, o) for t, o in texts_in_order if t not in translations]
        if missing:
            print(f"warning: {code}.po: {len(missing)} untranslated text(s) of {os.path.basename(args.english)}, "
                  "shown in English:", file=sys.stderr)
            for text, origin in missing:
                print(f"  {origin}: {text!r}", file=sys.stderr)
        out.append("")
        out.append("LANGUAGE 0x%02x, 0x%02x" % (language_id & 0x3ff, language_id >> 10))
        for block in blocks:
            translated, texts = translate_block(block, translations, language_id)
            if block.kind == "STRINGTABLE":
                # Only the strings this language words differently.
                body = []
                for (line, _, _, span, _), new in zip(block.lines, translated):
                    if span is None:
                        continue
                    english = span[2]
                    text = translations.get(english, english)
                    sid = string_id(line, defines)
                    if sid is not None:
                        table.append((language_id, "S", sid, 0, english, text))
                    if text != english:
                        body.append(new)
                if body:
                    out += ["STRINGTABLE", "BEGIN"] + body + ["END"]
            else:
                out += translated
                rid = block.name if block.name.isdigit() else defines.get(block.name)
                if rid is not None:
                    position = 0
                    for statement, english, text, control in texts:
                        if statement == "CAPTION":
                            table.append((language_id, "C", int(rid), 0, english, text))
                        elif block.kind.startswith("DIALOG"):
                            table.append((language_id, "D", int(rid), control, english, text))
                        else:
                            table.append((language_id, "M", int(rid), position, english, text))
                            position += 1
            out.append("")

    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")

    if args.table:
        def cpp(s):
            return '"' + "".join(c if 0x20 <= ord(c) < 0x7f and c not in '"\\?' else
                                   "".join("\\%03o" % b for b in c.encode("utf-8")) for c in s) + '"'
        rows = ["// Made by tools/rc_translate.py: every text of every language, as the translation files give it.",
                "// language id, kind (S string, C dialog caption, D dialog control, M menu item), resource id,",
                "// position (a dialog's control index among all its controls, a menu item's among the menu's texts),",
                "// English, translated"]
        for language_id, kind, rid, position, english, text in table:
            rows.append("{%d, '%s', %d, %d, %s, %s}," % (language_id, kind, rid, position, cpp(english), cpp(text)))
        with open(args.table, "w", encoding="ascii", newline="\n") as f:
            f.write("\n".join(rows) + "\n")

    if args.pot:
        with open(args.pot, "w", encoding="utf-8", newline="\n") as f:
            f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
            for text, origin in texts_in_order:
                f.write(f"#: {origin}\nmsgid {po_quote(text)}\nmsgstr \"\"\n\n")


if __name__ == "__main__":
    main()
