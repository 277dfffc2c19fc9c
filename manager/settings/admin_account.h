// Whether the program runs for an administrator whom user account control does not restrict.
#pragma once

// True when the access token (the thread's, else the process's) holds the built-in Administrators
// group, and, on systems after major version 5, user account control is not on (the machine policy
// value EnableLUA is not the integer 1). False when the token or its groups cannot be read.
bool IsAdminWithoutUAC();
