/*
 * Lets the user pick a program through the open-file dialog and finds a name to show for a program
 * location. BrowseForProgram writes the chosen path only when the dialog succeeds and
 * core::TypedTextFits accepts it, and otherwise warns through TellTooLong. ProgramDescription
 * expands environment variables, takes the program part of the command line and reads
 * FileDescription from that file's version resource. ProgramName falls back to
 * core::ProgramFileTitle when no description is found.
 */
#include "program_files.h"

#include <commdlg.h>

#include <cstring>
#include <vector>

#include "command_line.h"
#include "language.h"
#include "panel_rules.h"
#include "resource.h"
#include "typed_text.h"

namespace host {

// Both the message and the caption are looked up in the current language.
void TellUser(HWND owner, int messageId) {
    const WORD language = common::CurrentLanguageId();
    MessageBoxA(owner, common::LanguageText(static_cast<UINT>(messageId), language).c_str(),
                common::LanguageText(IDS_WARNING, language).c_str(), MB_OK | MB_ICONWARNING);
}

void TellTooLong(HWND owner, int messageId) { TellUser(owner, messageId); }

bool BrowseForProgram(HWND owner, std::string& path) {
    // Room for any path the dialog can give in UTF-8, long paths included.
    std::vector<char> file(32768, '\0');
    const std::string title = common::LanguageText(IDS_SELECT_PROGRAM, common::CurrentLanguageId());
    static const char kFilter[] = "*.exe\0*.exe\0";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    // The program's working folder stays where it was, whatever folder was browsed.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&dialog)) {
        // Only an overflow of the path buffer earns a warning; a cancel or any other dialog error
        // returns false silently.
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) TellTooLong(owner, IDS_PATH_TOO_LONG);
        return false;
    }
    // Guarantees a terminator even when the dialog filled the last byte.
    file.back() = 0;
    // A path the key cannot store is not put in the field: the field keeps its text.
    if (!core::TypedTextFits(file.data())) {
        TellTooLong(owner, IDS_PATH_TOO_LONG);
        return false;
    }
    path = file.data();
    return true;
}

std::string ProgramDescription(const std::string& location) {
    char expanded[1024] = {};
    const DWORD needed = ExpandEnvironmentStringsA(location.c_str(), expanded, sizeof expanded);
    // A return larger than the buffer is the size the expansion would need, so a location that
    // expands past 1024 chars gives an empty description instead of a cut path.
    if (needed == 0 || needed > sizeof expanded) return {};
    const std::string program = core::SplitCommandLine(expanded).program;
    if (program.empty()) return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> data(size + 16, 0);
    if (!GetFileVersionInfoA(program.c_str(), 0, size, data.data())) return {};
    struct Translation {
        WORD language, codePage;
    };
    void* block = nullptr;
    UINT length = 0;
    std::vector<Translation> tried;
    if (VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &block, &length) && block)
        for (UINT i = 0; i < length / sizeof(Translation); ++i) tried.push_back(static_cast<Translation*>(block)[i]);
    // Two fixed translations are tried after any the resource lists, so a file without a
    // Translation table can still answer.
    tried.push_back({0x0409, 0x04B0});
    tried.push_back({0x0409, 0x04E4});
    for (const Translation& t : tried) {
        // "\StringFileInfo\" language and code page in four hex digits each, "\FileDescription".
        std::string query = "\\StringFileInfo\\";
        for (unsigned value : {static_cast<unsigned>(t.language), static_cast<unsigned>(t.codePage)})
            for (int shift = 12; shift >= 0; shift -= 4) query += "0123456789abcdef"[value >> shift & 0xF];
        query += "\\FileDescription";
        char* text = nullptr;
        UINT chars = 0;
        if (VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &chars) && text && chars > 0) {
            // strnlen stops at the first null within chars, since the count may include the
            // terminator; trailing spaces are trimmed, and a description of only spaces moves on
            // to the next translation.
            std::string description(text, strnlen(text, chars));
            while (!description.empty() && description.back() == ' ') description.pop_back();
            if (!description.empty()) return description;
        }
    }
    return {};
}

std::string ProgramName(const std::string& location) {
    std::string description = ProgramDescription(location);
    return description.empty() ? core::ProgramFileTitle(location) : description;
}

}  // namespace host
