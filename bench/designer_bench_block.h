// The dialog block the designer's benchmarks load: 200 controls of every kind, a third of them on the pages of two tab books.
#pragma once

#include <cstdio>
#include <string>

inline constexpr int kDesignerBenchControls = 200;

// A block of the shapes dialogs hold: two tab books of three pages with a third of the controls on their
// pages, the rest on the form; every kind of control, items and a picture marker among them.
inline std::string DesignerBenchBlock()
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
    while (made < kDesignerBenchControls) addControl(made % 10);
    return text + "   Font=Arial,10\r\nEndDialog>Bench\r\n";
}
