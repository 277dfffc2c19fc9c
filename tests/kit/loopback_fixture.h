// What the tests of the network commands read of the loopback servers CTest starts for them: settings
// from the environment, the port a server wrote into its file, and whole files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The value of an environment variable; empty when it is not set.
inline std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The port in the file the environment variable `variable` names; empty when there is none.
inline std::string PortIn(const char* variable)
{
    std::string port;
    std::ifstream(Environment(variable)) >> port;
    return port;
}

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
