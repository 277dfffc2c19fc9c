// The optional parts of testwin, one factory each.
#pragma once

#include <memory>
#include <vector>

#include "tests/kit/testwin_feature.h"

// --hold-clipboard MS: the clipboard is opened by the peer and closed after MS milliseconds.
std::unique_ptr<TPeerFeature> MakeClipboardHolder();
// --controls TITLE, --hung-controls TITLE: windows of controls to press, read and set, one of them hung.
std::unique_ptr<TPeerFeature> MakeControlsPart();
// --items TITLE: a window with a tree view and two list views; --slow-items TITLE, --late-items TITLE: the same in a
// thread that takes seconds over each item message.
std::unique_ptr<TPeerFeature> MakeItemControls();
// --mouse-window TITLE with --caret X,Y, --child-caret X,Y, --cursor-change-after MS: windows that
// log their button messages, hold a caret and change their cursor after a delay.
std::unique_ptr<TPeerFeature> MakeMouseWindows();

// --open-after MS:TITLE, --close-after MS:TITLE, --closable TITLE, --hung TITLE, --many N:PREFIX:
// windows that come and go on timers or on WM_CLOSE, one whose thread runs no messages, many at once.
std::unique_ptr<TPeerFeature> MakeTimedWindows();

// --colors TITLE with --colors-trigger FILE, --colors-delay MS: a window of known colour blocks and a
// pattern, one block repainted when the trigger file appears.
std::unique_ptr<TPeerFeature> MakeColorsWindow();

// Every part, in the order their options are offered.
std::vector<std::unique_ptr<TPeerFeature>> MakePeerFeatures();
