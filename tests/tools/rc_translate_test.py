#!/usr/bin/env python3
"""tools/rc_translate.py on a small English script: an #included script's dialog is
translated too, a text without a translation stays English and is warned about, a
string that reads as in English is left to the loader's fallback, and names that are
not texts (fonts, classes) stay."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "rc_translate.py")

MAIN_RC = r'''#include <windows.h>
#include "ids.h"
#pragma code_page(1252)
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
STRINGTABLE
BEGIN
    1, "Play"
    2, "Winamp"
    IDS_QUOTE "Say ""caf\351"""
END
IDM_MAIN MENU
BEGIN
    POPUP "File"
    BEGIN
        MENUITEM "E&xit\tAlt+F4", 100
    END
END
#include "later.rc"
'''
LATER_RC = r'''IDD_LATER DIALOGEX 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION | DS_SETFONT
CAPTION "Later"
CLASS "MYCLASS"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "Check", 10, "Button", BS_AUTOCHECKBOX, 1, 1, 50, 10
    LTEXT "Untranslated", 11, 1, 12, 50, 8
END
'''
IDS_H = "#define IDS_QUOTE 3\n#define IDM_MAIN 200\n#define IDD_LATER 300\n"
JA_PO = '''msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\\n"

msgid "Play"
msgstr "再生"

msgid "Winamp"
msgstr "Winamp"

msgid "Say \\"caf\u00e9\\""
msgstr "「カフェ」"

msgid "File"
msgstr "ファイル"

msgid "E&xit\\tAlt+F4"
msgstr "終了(&X)\\tAlt+F4"

msgid "Later"
msgstr "後で"

msgid "Check"
msgstr "確認"
'''


class RcTranslate(unittest.TestCase):
    def test_every_block_of_every_included_script_in_every_language(self):
        with tempfile.TemporaryDirectory() as folder:
            def write(name, text, encoding="utf-8"):
                with open(os.path.join(folder, name), "w", encoding=encoding) as f:
                    f.write(text)
            write("main.rc", MAIN_RC, "cp1252")
            write("later.rc", LATER_RC, "cp1252")
            write("ids.h", IDS_H)
            os.mkdir(os.path.join(folder, "po"))
            write(os.path.join("po", "ja.po"), JA_PO)
            out, table = os.path.join(folder, "out.rc"), os.path.join(folder, "texts.inc")
            run = subprocess.run([sys.executable, TOOL, os.path.join(folder, "main.rc"), os.path.join(folder, "po"),
                                  out, "--table", table, "--defines", os.path.join(folder, "ids.h")],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(out, encoding="ascii") as f:
                rc = f.read()
            japanese = rc[rc.index("LANGUAGE 0x11, 0x01"):rc.index("LANGUAGE 0x04, 0x01")]
            self.assertIn('1, L"\\x518d\\x751f"', japanese)
            self.assertNotIn("Winamp", japanese)  # the same as in English: left to the fallback
            self.assertIn('IDS_QUOTE L"\\x300c\\x30ab\\x30d5\\x30a7\\x300d"', japanese)
            self.assertIn('MENUITEM L"\\x7d42\\x4e86(&X)\\x0009Alt+F4", 100', japanese)
            self.assertIn('CAPTION L"\\x5f8c\\x3067"', japanese)
            self.assertIn('CLASS "MYCLASS"', japanese)
            self.assertIn('FONT 8, "MS Shell Dlg"', japanese)  # a face with the CJK letters
            self.assertIn('FONT 8, "MS Sans Serif"', rc[rc.index("LANGUAGE 0x07, 0x01"):])
            self.assertIn('CONTROL L"\\x78ba\\x8a8d", 10, "Button"', japanese)
            self.assertIn('LTEXT L"Untranslated", 11', japanese)
            # A language without a file is English throughout, with no strings of its own.
            french = rc[rc.index("LANGUAGE 0x0c, 0x01"):rc.index("LANGUAGE 0x07, 0x01")]
            self.assertIn('CAPTION L"Later"', french)
            self.assertNotIn("STRINGTABLE", french)
            self.assertIn("ja.po: 1 untranslated", run.stderr)
            self.assertIn("later.rc:8: 'Untranslated'", run.stderr)
            with open(table, encoding="ascii") as f:
                texts = f.read()
            self.assertIn("{1041, 'S', 3, 0, \"Say \\042caf\\303\\251\\042\",", texts)
            self.assertIn("{1041, 'C', 300, 0, \"Later\",", texts)
            self.assertIn("{1041, 'M', 200, 1, ", texts)


if __name__ == "__main__":
    unittest.main()
