// ThenAlways: a step that follows a body on every way out of it, thrown or not (a record set back, a lock put back).
#pragma once

// Runs `body`, then `after`, also when `body` throws (the exception then goes on).
template <typename Body, typename After>
void ThenAlways(Body&& body, After&& after)
{
    try {
        body();
    } catch (...) {
        after();
        throw;
    }
    after();
}
