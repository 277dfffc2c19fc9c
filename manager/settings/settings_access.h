// Typed reads and writes of the table's settings: text with its default, flags and numbers by the setting's kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "manager/settings/settings_store.h"

// The stored text, or the setting's default when nothing (or empty text) is stored; for a setting
// the program writes when absent, the default is stored too. A name the table does not know gives
// what is stored.
std::string SettingOr(TSettingsStore& store, const std::string& name);

// The setting read by its kind: "1" for FlagOn1, not "0" for FlagOff0, "True" or a number other
// than 0 for TrueFalse (text of none of these reads as the default). Other kinds read as FlagOn1.
bool SettingFlag(TSettingsStore& store, const std::string& name);
// Stores a flag as its kind writes it: "1" or "0", "True" or "False".
void WriteSettingFlag(TSettingsStore& store, const std::string& name, bool on);

// The setting as a whole number, brought within its bounds; text that is no number reads as the
// default. No value when neither the stored text nor the default is a number: the caller works
// it out (Top, Left, a column's place, ServerPort).
std::optional<int32_t> SettingNumber(TSettingsStore& store, const std::string& name);
// The setting's text (the default when nothing is stored) as a whole number within its bounds, where
// text that is no whole number counts as 0, as the main window's size and place read. No value when
// the text is empty: the caller works it out (Top and Left centred).
std::optional<int32_t> SettingNumberOrZero(TSettingsStore& store, const std::string& name);
void WriteSettingNumber(TSettingsStore& store, const std::string& name, int32_t value);
