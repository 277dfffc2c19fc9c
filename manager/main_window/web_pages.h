// The addresses of the maker's web pages the program opens: the update check, the support forums and the About box's link, with their referrer tags.
#pragma once

#include <string>
#include <string_view>

#include "interpreter/translation.h"

inline constexpr std::string_view kWebPagesHost = "https://www.pelwor.com";
// The referrer tag of every page: the key whose translation starts the referral (without one, the key itself).
inline constexpr std::string_view kWebReferrerTag = TrText("tx_id");

// `value` with every byte but letters, digits and "-._~" written as "%XX" (upper-case hex), so that it
// stays one query value whatever it holds.
std::string PercentEncoded(std::string_view value);

// The file name of the SetupSource setting (the installer's own name) before its first dot; empty
// for an empty setting.
std::string SetupSourceName(std::string_view setupSource);

// ".../vercheck.htm?mversion=10.1.02&ref=<tx>_<setup source name>".
std::string CheckForUpdateAddress(std::string_view tx, std::string_view setupSource);
// ".../usergroup/?ref=<tx>".
std::string SupportForumsAddress(std::string_view tx);
// ".../?ref=<tx>_About_<version line without blanks>_<setup source name>".
std::string AboutLinkAddress(std::string_view tx, std::string_view setupSource);
