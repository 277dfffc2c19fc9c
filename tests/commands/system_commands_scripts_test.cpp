// Whole runs of PlayWav through runscript.exe: the run goes on once the sound has ended, whether the
// file plays or not. Whether anything is heard cannot be checked here: the machine has no sound device.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/kit/script_harness.h"

namespace {

void AppendLittleEndian(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A wave file of a tenth of a second of silence: 8 kHz, 8 bits, mono.
std::string SilentWave()
{
    constexpr uint32_t kSamples = 800;
    std::string bytes = "RIFF";
    AppendLittleEndian(bytes, 36 + kSamples, 4);
    bytes += "WAVEfmt ";
    AppendLittleEndian(bytes, 16, 4);      // format chunk size
    AppendLittleEndian(bytes, 1, 2);       // PCM
    AppendLittleEndian(bytes, 1, 2);       // channels
    AppendLittleEndian(bytes, 8000, 4);    // samples per second
    AppendLittleEndian(bytes, 8000, 4);    // bytes per second
    AppendLittleEndian(bytes, 1, 2);       // block align
    AppendLittleEndian(bytes, 8, 2);       // bits per sample
    bytes += "data";
    AppendLittleEndian(bytes, kSamples, 4);
    bytes += std::string(kSamples, '\x80');
    return bytes;
}

TEST(PlayWavScripts, TheRunGoesOnAfterTheSound)
{
    const TScriptHarness harness;
    harness.WriteFile("silence.wav", SilentWave());
    harness.WriteFile("broken.wav", "not a wave file");
    const TScriptCase cases[] = {
        {"a wave file", "Let>F=" + harness.Folder() + "\\silence.wav\nPlayWav>%F%\nLet>MACRO_RESULT=after", {}, "after", {}},
        {"a file that is no wave", "PlayWav>" + harness.Folder() + "\\broken.wav\nLet>MACRO_RESULT=after", {}, "after", {}},
        {"a missing file", "PlayWav>" + harness.Folder() + "\\missing.wav\nLet>MACRO_RESULT=after", {}, "after", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

} // namespace
