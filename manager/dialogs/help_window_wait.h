// The wait for the help viewer's window after a help keyword was asked for: Enter goes to that window once it is there (it opens the topic found), never to whatever window is in front.
#pragma once

#include <windows.h>

class TTimer;

// The help viewer's top-level window.
inline constexpr char kHelpWindowClass[] = "HH Parent";
inline constexpr char kHelpWindowTitle[] = "Tavrix";
// How long the help window is looked for, and how often, while the thread's messages run.
inline constexpr DWORD kHelpWindowWaitMs = 3000;
inline constexpr UINT kHelpWindowPollMs = 50;

// Sets `timer` to look for the help window every kHelpWindowPollMs: once it is there, Enter is posted to
// it and the timer stops; after kHelpWindowWaitMs without it the timer stops with nothing pressed. The
// timer belongs to the caller: the wait ends with it.
void AwaitHelpWindow(TTimer& timer);
