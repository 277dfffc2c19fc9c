// Whole runs of the network commands on how they reach their servers: through no proxy but the one a script
// names, never one of the environment; and over TLS whenever the server offers it, in the clear when it does
// not. The kit's loopback servers (ports in KOLVEX_FORM_PORT_FILE, KOLVEX_SMTP_PORT_FILE, KOLVEX_POP3_PORT_FILE,
// KOLVEX_FTPW_PORT_FILE) and the same kinds offering TLS with a self-signed certificate, the SMTP and FTP ones
// taking a login only over it (KOLVEX_SMTP_TLS_*, KOLVEX_POP3_TLS_*, KOLVEX_FTP_TLS_*).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/environment_override.h"
#include "tests/kit/loopback_fixture.h"
#include "tests/kit/script_harness.h"

namespace {

namespace fs = std::filesystem;

// The discard port: nothing serves it here.
constexpr const char* kNothingListens = "http://127.0.0.1:9";

class NetworkRules : public testing::Test {
protected:
    // The script after lines naming the ports (FORM, SMTP, POP3, FTPW and their TLS twins) and a fresh
    // output folder OUT, with every status window off.
    TScriptRun Run(const std::string& lines) const
    {
        std::string script = "Let>OUT=" + out_.string() + "\nLet>FTP_STATUS=0\nLet>SENDMAIL_STATUS=0\nLet>POP3_STATUS=0\n";
        for (const auto& [name, variable] : kPorts) {
            const std::string port = PortIn(variable);
            EXPECT_FALSE(port.empty()) << variable;
            script += "Let>" + std::string(name) + "=" + port + "\n";
        }
        return harness_.RunScript(script + lines + "\n");
    }

    static constexpr std::pair<const char*, const char*> kPorts[] = {
        {"FORM", "KOLVEX_FORM_PORT_FILE"},         {"SMTP", "KOLVEX_SMTP_PORT_FILE"},
        {"POP3", "KOLVEX_POP3_PORT_FILE"},         {"FTPW", "KOLVEX_FTPW_PORT_FILE"},
        {"SMTPS", "KOLVEX_SMTP_TLS_PORT_FILE"},    {"POP3S", "KOLVEX_POP3_TLS_PORT_FILE"},
        {"FTPS", "KOLVEX_FTP_TLS_PORT_FILE"},
    };

    TScriptHarness harness_;
    fs::path out_ = [this] {
        const fs::path out = fs::path(harness_.Folder()) / "out";
        fs::create_directories(out);
        return out;
    }();
};

struct TRuleCase {
    std::string name, lines, resultStart;
};

void ExpectResults(const std::vector<TRuleCase>& cases, const std::function<TScriptRun(const std::string&)>& run)
{
    for (const TRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TScriptRun result = run(c.lines);
        EXPECT_EQ(result.Result().rfind(c.resultStart, 0), 0u) << result.Result() << result.Errors;
        EXPECT_TRUE(result.Boxes.empty());
    }
}

const std::vector<TRuleCase> kPlainServers = {
    {"HTTP", "HTTPRequest>http://127.0.0.1:%FORM%/greeting.txt,,GET,,R\nLet>MACRO_RESULT=%R%", "Hello over HTTP"},
    {"SMTP", "Let>SMTP_PORT=%SMTP%\nSMTPSendMail>bob@example.org,127.0.0.1,ann@example.org,Ann,S,B,\n"
             "Let>MACRO_RESULT=%SMTP_RESULT%",
     "250 "},
    {"POP3", "Let>POP3_PORT=%POP3%\nRetrievePOP3>127.0.0.1,kolvex,secret,%OUT%\nLet>MACRO_RESULT=%POP3_RESULT%", "+OK"},
    {"FTP", "FTPMakeDir>127.0.0.1,kolvex,s3cret!pw,%FTPW%,w_rules\nFTPRemoveDir>127.0.0.1,kolvex,s3cret!pw,%FTPW%,w_rules\n"
            "Let>MACRO_RESULT=%FTP_RESULT%",
     "Success"},
};

TEST_F(NetworkRules, AProxyOfTheEnvironmentIsNeverTaken)
{
    std::vector<std::unique_ptr<TEnvironmentOverride>> proxies;
    for (const char* name : {"http_proxy", "https_proxy", "ftp_proxy", "smtp_proxy", "pop3_proxy", "all_proxy"})
        proxies.push_back(std::make_unique<TEnvironmentOverride>(name, kNothingListens));
    ExpectResults(kPlainServers, [this](const std::string& lines) { return Run(lines); });
}

TEST_F(NetworkRules, TheProxyAScriptNamesIsTakenWhateverTheEnvironmentExcludes)
{
    const TEnvironmentOverride excluded("no_proxy", "*");
    const TScriptRun run = Run("HTTPRequest>http://127.0.0.1:%FORM%/greeting.txt,,GET,,R,127.0.0.1,9\n"
                               "Let>MACRO_RESULT=%R%");
    EXPECT_EQ(run.Result(), "404 Error connecting to host") << run.Errors;
}

// The servers that do not offer TLS are the plain ones above, which every command reaches in the clear.
TEST_F(NetworkRules, AServerThatOffersTlsIsTalkedToOverIt)
{
    const std::string pop3Log = Environment("KOLVEX_POP3_TLS_LOG");
    ExpectResults(
        {
            // The SMTP and FTP servers take the login only over TLS.
            {"SMTP", "Let>SMTP_PORT=%SMTPS%\nLet>SMTP_AUTH=1\nLet>SMTP_USERID=kolvex\nLet>SMTP_PASSWORD=secret\n"
                     "SMTPSendMail>bob@example.org,127.0.0.1,ann@example.org,Ann,S,B,\nLet>MACRO_RESULT=%SMTP_RESULT%",
             "250 "},
            {"POP3", "Let>POP3_PORT=%POP3S%\nRetrievePOP3>127.0.0.1,kolvex,secret,%OUT%\nLet>MACRO_RESULT=%POP3_RESULT%",
             "+OK"},
            {"FTP", "FTPMakeDir>127.0.0.1,kolvex,s3cret!pw,%FTPS%,w_tls\nLet>MACRO_RESULT=%FTP_RESULT%", "Success"},
        },
        [this](const std::string& lines) { return Run(lines); });
    const fs::path smtpStore = Environment("KOLVEX_SMTP_TLS_STORE");
    EXPECT_EQ(ReadWholeFile(smtpStore / "1.tls"), "yes\n");
    EXPECT_TRUE(fs::is_directory(fs::path(Environment("KOLVEX_FTP_TLS_ROOT")) / "w_tls"));
    // Dovecot counts a loopback client as secure and takes its login in the clear too; its log tells which.
    // The log process writes the line on its own time: it is waited for.
    std::string logged;
    size_t login = std::string::npos;
    for (int look = 0; look < 1000 && login == std::string::npos; ++look) {
        if (look > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        logged = ReadWholeFile(pop3Log);
        login = logged.rfind("Login: user=<kolvex>");
    }
    ASSERT_NE(login, std::string::npos) << logged;
    EXPECT_NE(logged.substr(login, logged.find('\n', login) - login).find(", TLS,"), std::string::npos) << logged;
}

}  // namespace
