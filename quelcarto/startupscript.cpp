/*
 * Builds the start-up script dialog and copies its text into the map being edited. Save reads the
 * memo's lines, refuses the whole text when something is written past the 50th line, and otherwise
 * stores the lines in mapdata and closes the window. The script changes only in memory here; no
 * file is written.
 */
#include "quelcarto/startupscript.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/fonts.h"
#include "quelcarto/mapwindow.h"

namespace quelcarto {

Teditor2frm* editor2frm = nullptr;

namespace {

constexpr int kScriptLines = 50;

}  // namespace

Teditor2frm::Teditor2frm()
    : platform::Form("Edit Startup Script", 464, 333, platform::BorderStyle::Dialog) {
    setFont(platform::WindowsFontPt("MS Sans Serif", 8));
    SetLeftTop(175, 139);
    Label1 = new platform::Label(
        this,
        "Put each command on a line of its own. The script runs every time a player "
        "enters this map, from the first line down. Press Save to keep the lines.",
        8, 8, 449, 73);
    Label1->SetWordWrap(true);
    script = new platform::Memo(this, 0, 88, 465, 209);
    script->SetWordWrap(false);
    Button1 = new platform::Button(this, "Save", 8, 304, 75, 25);
    Button1->OnClick = [this] { Button1Click(); };
}

void Teditor2frm::Button1Click() {
    const std::vector<std::string> lines = script->Lines();
    // The map holds 50 lines: text past the 50th is refused rather than lost
    // without a word; empty lines past it carry nothing and are let go.
    for (size_t i = kScriptLines; i < lines.size(); ++i) {
        // The loop starts at index 50, the 51st line, so a text of 50 lines or fewer never gets
        // here.
        if (!lines[i].empty()) {
            platform::ShowMessage("The start-up script holds " + platform::IntToStr(kScriptLines) +
                                  " lines; this one has " + platform::IntToStr(lines.size()) +
                                  ". Nothing was stored: remove the lines after the " +
                                  platform::IntToStr(kScriptLines) + "th and save again.");
            // Leaves before the first line is copied, so mapdata is untouched and the window stays
            // open with the text.
            return;
        }
    }
    const size_t n = std::min<size_t>(lines.size(), kScriptLines);
    // The memo's lines count from 0 and startscript from 1: lines[0] goes to startscript[1],
    // lines[49] to startscript[50].
    for (size_t i = 0; i < n; ++i) mapdata.startscript[static_cast<int>(i) + 1] = lines[i];
    Close();
}

void Teditor2frm::FormClose() {}

}  // namespace quelcarto
