// The optional parts of testwin, one factory each.
#pragma once

#include <memory>
#include <vector>

#include "tests/kit/testwin_feature.h"

// --hold-clipboard MS: the clipboard is opened by the peer and closed after MS milliseconds.
std::unique_ptr<TPeerFeature> MakeClipboardHolder();

// --open-after MS:TITLE, --close-after MS:TITLE, --closable TITLE, --hung TITLE, --many N:PREFIX:
// windows that come and go on timers or on WM_CLOSE, one whose thread runs no messages, many at once.
std::unique_ptr<TPeerFeature> MakeTimedWindows();

// Every part, in the order their options are offered.
std::vector<std::unique_ptr<TPeerFeature>> MakePeerFeatures();
