// Benchmark of the dialog designer's load: a dialog block of 200 controls read into the design model and made the design surface, ready to select and place every control.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "authoring/designer/design_surface.h"
#include "interpreter/dialog_design.h"

namespace {

constexpr int kControls = 200;
constexpr int kRounds = 21;
constexpr double kGoalMilliseconds = 200;

// A block of the shapes dialogs hold: two tab books of three pages with a third of the controls on their
// pages, the rest on the form; every kind of control, items and a picture marker among them.
std::string BenchBlock()
{
    static constexpr const char* kLines[] = {
        "Label=Label %d:,%d,%d",
        "Edit=edField%d,%d,%d,120,text, with a comma",
        "Button=Button %d,%d,%d,75,25,1,PIC_DATA,a hint",
        "CheckBox=ckOption%d,Option,%d,%d,97,True",
        "ListBox=lbPick%d,%d,%d,121,97,red%%CRLF%%green%%CRLF%%blue,true",
        "ComboBox=cbKind%d,%d,%d,145,one%%CRLF%%two",
        "Memo=mmNotes%d,%d,%d,185,89,first%%CRLF%%second",
        "RadioGroup=rgSize%d,Size,%d,%d,185,105,S%%CRLF%%M%%CRLF%%L,1",
        "ProgressBar=pbDone%d,%d,%d,150,17,50",
        "Image=LOGO_DATA,%d,%d,32,32,imLogo%d,0",
    };
    std::string text = "Dialog>Bench\r\n   Caption=Bench\r\n   Width=800\r\n   Height=600\r\n   Top=CENTER\r\n   Left=CENTER\r\n";
    char line[256];
    int made = 0;
    const auto addControl = [&](int kind) {
        const int x = (made * 37) % 700;
        const int y = (made * 53) % 500;
        if (kind == 9)
            std::snprintf(line, sizeof line, kLines[kind], x, y, made);
        else
            std::snprintf(line, sizeof line, kLines[kind], made, x, y);
        text += std::string("   ") + line + "\r\n";
        ++made;
    };
    for (int book = 1; book <= 2; ++book) {
        text += "   TabBook=zivTabBook" + std::to_string(book) + ",10,10,400,300,0\r\n";
        ++made;
        for (int page = 1; page <= 3; ++page) {
            text += "      TabPage=Page" + std::to_string(page) + "\r\n";
            for (int control = 0; control < 11; ++control) addControl(made % 10);
        }
        text += "   EndTabBook\r\n";
    }
    while (made < kControls) addControl(made % 10);
    return text + "   Font=Arial,10\r\nEndDialog>Bench\r\n";
}

// Read, made a surface, and every control's place on the form asked for, as the window side asks to
// make the control's window; the number of controls placed.
size_t Load(const std::string& block)
{
    const TDialogDesignRead read = ReadDialogDesign(block);
    if (!read.Design) return 0;
    TDesignSurface surface(*read.Design);
    int64_t area = 0;
    for (const TControlId id : surface.Ids()) area += surface.FormBounds(id).Width;
    surface.SelectAll();
    return area > 0 ? surface.Selection().size() : 0;
}

} // namespace

int main()
{
    const std::string block = BenchBlock();
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const size_t loaded = Load(block);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (loaded != kControls) {
            std::fprintf(stderr, "loaded %zu controls of %d\n", loaded, kControls);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("load a dialog block of %d controls into the designer's model: %.2f ms (median of %d; goal: under %.0f ms "
                "under wine64, the windows apart)\n",
                kControls, times[times.size() / 2], kRounds, kGoalMilliseconds);
    return 0;
}
