// Password files: written and read back in memory, readable in the cipher's file form, and the first line only.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/cipher.h"
#include "manager/runs/macro_passwords.h"
#include "tests/kit/scratch_folder.h"

namespace {

constexpr const char* kKey = "KVX";

TEST(PasswordFile, WhatIsWrittenReadsBackAndNeverInTheClear)
{
    const ScratchFolder folder;
    const std::string path = folder.File("Payroll.pwd");
    ASSERT_TRUE(WritePasswordFile(path, kKey, "s3cret pass"));
    // The check is on the raw bytes and for only part of the password, so even a piece of it left
    // readable in the file fails the test.
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path).find("s3cret"), std::string::npos);
    const std::optional<TSecretText> password = ReadPasswordFile(path, kKey);
    ASSERT_TRUE(password);
    EXPECT_EQ(password->View(), "s3cret pass");

    // The cipher's own file form of the same file gives the password and its line break.
    TDAVizov cipher;
    cipher.Key = kKey;
    const std::string plain = folder.File("plain.txt");
    ASSERT_TRUE(cipher.DecryptFile(path, plain));
    // The written line ends in CR LF. ReadPasswordFile leaves that break off, while the cipher
    // gives it back with the text.
    EXPECT_EQ(ScratchFolder::ReadFileBytes(plain), "s3cret pass\r\n");
}

TEST(PasswordFile, AFileEncipheredByTheCipherReadsItsFirstLine)
{
    const ScratchFolder folder;
    // The first line ends in a bare LF and the second in CR LF, so the reader has to stop at "\n"
    // without counting on a "\r" before it.
    folder.Write("plain.txt", "first\nsecond\r\n");
    const std::string path = folder.File("Other.pwd");
    TDAVizov cipher;
    cipher.Key = kKey;
    ASSERT_TRUE(cipher.EncryptFile(folder.File("plain.txt"), path));
    EXPECT_EQ(ReadPasswordFile(path, kKey)->View(), "first");
    // A wrong key is expected to give other text, not a missing password.
    EXPECT_NE(ReadPasswordFile(path, "other key")->View(), "first");
}

TEST(PasswordFile, LiesInTheGroupFolderNamedAfterTheMacro)
{
    EXPECT_EQ(PasswordFilePath("D:\\Work", "Payroll"), "D:\\Work\\Payroll.pwd");
    // A folder that already ends in a backslash gets no second one.
    EXPECT_EQ(PasswordFilePath("D:\\", "Payroll"), "D:\\Payroll.pwd");
}

TEST(PasswordFile, AMissingOrEmptyFile)
{
    const ScratchFolder folder;
    EXPECT_FALSE(ReadPasswordFile(folder.File("none.pwd"), kKey));
    folder.Write("empty.pwd", "");
    const std::optional<TSecretText> empty = ReadPasswordFile(folder.File("empty.pwd"), kKey);
    // An empty file still gives a password, an empty one; only a missing file gives none.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Empty());
}

} // namespace
