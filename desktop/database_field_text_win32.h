// The text a script reads for the value of a database field.
#pragma once

#include <string>

#include <windows.h>

#include <oaidl.h>

// Empty for NULL and Empty, upper-case hexadecimal digits for binary data (a byte array), and for
// every other value its text in the user's locale, with "?" for a character outside the code page.
std::string DatabaseFieldText(const VARIANT& value);
