// Coded key strings played with SendInput.
#include "interpreter/send_keys.h"

#include "interpreter/interpreter_host.h"

void TSendKeys::SendCodedKeys(std::string_view keys)
{
    (void)keys;
    (void)host_;
}
