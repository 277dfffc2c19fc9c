// Benchmark of FTPGetFile: a 50 MB download from a loopback FTP server in a whole run on the host form,
// with the status window showing the byte counts and without it (FTP_STATUS 0).
//   ftp_bench PORT [USER PASSWORD]   (the server serves big.bin of 50 MB; tools/bench.sh starts it)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_folder.h"
#include "commands/ftp_commands.h"
#include "desktop/host_form.h"
#include "interpreter/run_entries.h"
#include "ui/application.h"

namespace {

constexpr uintmax_t kFileBytes = 50u * 1024 * 1024;

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ftp_bench PORT [USER PASSWORD]\n");
        return 2;
    }
    const std::string port = argv[1];
    const std::string user = argc > 3 ? argv[2] : "kolvex";
    const std::string password = argc > 3 ? argv[3] : "s3cret!pw";
    TApplication application("Kolvex");
    TfrmDrellan host(application);
    ftp_commands::Bind(host.Dispatcher());

    const BenchFolder folder("kolvex_ftp_bench");
    for (const bool withWindow : {true, false}) {
        const std::string target = folder.File(withWindow ? "shown.bin" : "quiet.bin");
        TRunArguments arguments;
        arguments.Name = "ftp";
        arguments.ScriptFile = folder.File("ftp.scp");
        arguments.LogLevel = "0";
        std::ofstream(arguments.ScriptFile, std::ios::binary)
            << "Let>FTP_PASSIVE=1\r\nLet>FTP_STATUS=" << (withWindow ? "1" : "0") << "\r\nFTPGetFile>127.0.0.1," << user
            << "," << password << "," << port << "," << target << ",big.bin,I\r\n";

        const auto start = std::chrono::steady_clock::now();
        RunMacro(host, arguments, kDebugOff);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(target, error);
        std::printf("FTPGetFile of 50 MB on loopback (passive, %s): %.2f s (%.0f MB/s)\n",
                    withWindow ? "status window shown" : "FTP_STATUS 0", seconds, 50.0 / seconds);
        if (error || size != kFileBytes) {
            std::fprintf(stderr, "the downloaded file has %ju bytes\n", error ? uintmax_t{0} : size);
            return 1;
        }
    }
    return 0;
}
