// The web pages' addresses: host, paths and referrer values, the setup source's name, and values that must not change the address's shape.
#include "manager/main_window/web_pages.h"

#include <gtest/gtest.h>

namespace {

TEST(WebPages, AddressesCarryTheReferrerAndTheSetupSourceName)
{
    struct Case {
        const char* name;
        std::string address;
        std::string expected;
    };
    // The setup source gives its name without folder and extension, cut at the first dot and after
    // either kind of slash: "D:/kits/trial.v2.exe" becomes "trial". Without a source the referrer
    // keeps its closing underscore. In the last case '&', '=', '#' and the blank come out encoded,
    // so they stay inside the ref value.
    const Case cases[] = {
        {"update check", CheckForUpdateAddress(kWebReferrerTag, "C:\\Downloads\\setup_ab.exe"),
         "https://www.pelwor.com/vercheck.htm?mversion=10.1.02&ref=tx_id_setup_ab"},
        {"update check without a setup source", CheckForUpdateAddress(kWebReferrerTag, ""),
         "https://www.pelwor.com/vercheck.htm?mversion=10.1.02&ref=tx_id_"},
        {"support forums", SupportForumsAddress(kWebReferrerTag), "https://www.pelwor.com/usergroup/?ref=tx_id"},
        {"about link", AboutLinkAddress(kWebReferrerTag, "D:/kits/trial.v2.exe"),
         "https://www.pelwor.com/?ref=tx_id_About_Version10.1.02e-April2008_trial"},
        {"a setup source that would add a query key, a fragment and a blank",
         CheckForUpdateAddress(kWebReferrerTag, "x&mversion=0#top y.exe"),
         "https://www.pelwor.com/vercheck.htm?mversion=10.1.02&ref=tx_id_x%26mversion%3D0%23top%20y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.address, c.expected);
    }
}

TEST(WebPages, PercentEncodingKeepsUnreservedBytesOnly)
{
    EXPECT_EQ(PercentEncoded("Az09-._~"), "Az09-._~");
    // Each other byte becomes '%' and two upper-case hex digits, with a leading zero for 0x01. '%'
    // itself becomes "%25", so a text encoded twice differs from one encoded once.
    EXPECT_EQ(PercentEncoded("a/b?c=d&e+f%\x01\xE9"), "a%2Fb%3Fc%3Dd%26e%2Bf%25%01%E9");
}

} // namespace
