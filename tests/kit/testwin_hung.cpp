// A window of testwin that a thread of its own builds and then runs no messages for.
#include "tests/kit/testwin_feature.h"

namespace {

// How long the thread may take to build its window.
constexpr DWORD kBuildTimeoutMs = 10000;

} // namespace

THungWindowThread::~THungWindowThread()
{
    if (!thread_.joinable()) return;
    ::SetEvent(release_.Get());
    thread_.join();
}

bool THungWindowThread::Start()
{
    if (!ready_ || !release_) return false;
    RegisterPeerWindowClass(kHungWindowClass, ::DefWindowProcA);
    thread_ = std::thread([this] { Run(); });
    return ::WaitForSingleObject(ready_.Get(), kBuildTimeoutMs) == WAIT_OBJECT_0 && built_;
}

void THungWindowThread::Run()
{
    TWindowHandle window;
    built_ = build_(window);
    ::SetEvent(ready_.Get());
    // From here on no message of this thread runs.
    ::WaitForSingleObject(release_.Get(), INFINITE);
}
